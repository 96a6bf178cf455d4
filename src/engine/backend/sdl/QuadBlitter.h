#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Color32.h"

namespace Engine {

// Axis-aligned quads drawn straight into 32-bit RGBA pixels (bytes r, g, b, a, rows top
// to bottom): nearest texel at each pixel centre, tinted by one colour, blended
// "over" with straight alpha. Pixels whose centres lie inside the quad are covered, so
// quads that share an edge meet without gaps or overlap.
class QuadBlitter {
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

    // Draws `quad` inside `clip` (already within the target).
    void Draw(const Target& target, Bounds clip, const Quad& quad, const Source& source);
    // The texels a quad samples from a width x height source.
    static Bounds TexelSpan(const Quad& quad, int width, int height);
    // A colour over a rectangle of whole pixels.
    static void Fill(const Target& target, Bounds rect, Color32 color);

private:
    std::vector<int> _columns;        // texel x per covered column, from the span's first
    std::vector<std::uint32_t> _row;  // one texel row of the span, tinted and premultiplied
};

}  // namespace Engine
