#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color32.h"

namespace Engine {

// Quads and triangles drawn straight into 32-bit RGBA pixels (bytes r, g, b, a, rows top
// to bottom): nearest texel at each pixel centre, tinted by one colour, blended "over"
// with straight alpha. Pixels whose centres lie inside are covered (ties to the top and
// left edges), so shapes that share an edge meet without gaps or overlap.
class SurfaceRaster {
public:
    struct Target {
        std::uint8_t* pixels;
        int pitch;  // bytes per row
        int width, height;
    };
    struct Bounds {  // whole pixels, x1 and y1 excluded
        int x0, y0, x1, y1;
    };
    // Target pixels, y down; (u0, v0) is the texture coordinate at (x0, y0), so flipped
    // quads have u1 < u0 or v1 < v0.
    struct Quad {
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
        Color32 color;
    };
    // The source: RGBA texels, rows top to bottom; null pixels draw the colour alone.
    struct Source {
        const std::uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        // Every texel white (text runs, most UI shapes): only alpha needs reading.
        bool white = false;
    };

    // Target pixels, y down, and texture coordinates 0..1.
    struct Corner {
        float x, y, u, v;
    };

    // Draws `quad` inside `clip` (already within the target).
    void Draw(const Target& target, Bounds clip, const Quad& quad, const Source& source);
    // Any triangle, in either winding, texture mapped without perspective. False, drawing
    // nothing, for corners REACH pixels or more away from the origin.
    static constexpr float REACH = 32768;
    static bool DrawTriangle(const Target& target, Bounds clip, const Corner corners[3], Color32 color,
                             const Source& source);
    // The texels a quad samples from a width x height source.
    static Bounds TexelSpan(const Quad& quad, int width, int height);
    // A colour over a rectangle of whole pixels.
    static void Fill(const Target& target, Bounds rect, Color32 color);

private:
    std::vector<int> _columns;        // texel x per covered column, from the span's first
    std::vector<std::uint32_t> _row;  // one texel row of the span, tinted and premultiplied
};

}  // namespace Engine
