#pragma once

#include <cstdint>
#include <unordered_map>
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
        const void* id = nullptr;  // with `version`, names the pixels for the cache of tinted texels
        std::uint32_t version = 0;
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
    bool DrawTriangle(const Target& target, Bounds clip, const Corner corners[3], Color32 color,
                      const Source& source);
    // The texels a quad samples from a width x height source.
    static Bounds TexelSpan(const Quad& quad, int width, int height);
    // A colour over a rectangle of whole pixels.
    static void Fill(const Target& target, Bounds rect, Color32 color);

    // Drops what is kept for `id`: its texture died, and the address may come back.
    void Forget(const void* id);
    // Once a frame: drops tinted texels the frame did not use.
    void Sweep();

private:
    struct Tint {
        std::vector<std::uint32_t> words;  // the span's texels tinted and premultiplied, row by row
        std::vector<bool> uniformRows;     // rows of one word: the flat middle of a panel
        bool used = true;
    };
    struct TintKey {
        const void* id;
        std::uint32_t version;
        int x0, y0, x1, y1;
        std::uint32_t color;
        bool operator==(const TintKey&) const = default;
    };
    struct TintKeyHash {
        size_t operator()(const TintKey& k) const;
    };
    // The same sprites are drawn in the same colours frame after frame; tinting them once saves
    // most of the work per pixel.
    const Tint& TintFor(const Source& source, Bounds span, Color32 color);

    std::vector<int> _columns;  // texel x per covered column, from the span's first
    std::unordered_map<TintKey, Tint, TintKeyHash> _tints;
};

}  // namespace Engine
