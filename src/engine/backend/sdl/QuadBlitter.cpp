#include "engine/backend/sdl/QuadBlitter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// Pixels are handled as 32-bit words of four bytes; only alpha's place in the word depends on byte order.
constexpr int ALPHA_SHIFT = std::endian::native == std::endian::little ? 24 : 0;

inline std::uint32_t Load(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

// x / 255 rounded, exact for 0..65535.
inline unsigned Div255(unsigned x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Every byte of `v` times k / 255, rounded; two bytes per multiply.
inline std::uint32_t ScaleBytes(std::uint32_t v, unsigned k) {
    constexpr std::uint32_t LANES = 0x00FF00FFu, HALF = 0x00800080u;
    std::uint32_t lo = (v & LANES) * k + HALF, hi = ((v >> 8) & LANES) * k + HALF;
    lo = ((lo + ((lo >> 8) & LANES)) >> 8) & LANES;
    hi = ((hi + ((hi >> 8) & LANES)) >> 8) & LANES;
    return lo | (hi << 8);
}

// A premultiplied source word "over" the destination word: the straight-alpha blend, result straight
// again because the destination is opaque or its alpha is carried the same way.
inline void Over(std::uint8_t* d, std::uint32_t premultiplied) {
    unsigned a = (premultiplied >> ALPHA_SHIFT) & 0xFF;
    if (a == 0) return;
    if (a == 255) {
        Store(d, premultiplied);
        return;
    }
    Store(d, premultiplied + ScaleBytes(Load(d), 255 - a));
}

// One premultiplied word over `count` pixels.
void FillRow(std::uint8_t* d, int count, std::uint32_t premultiplied) {
    unsigned a = (premultiplied >> ALPHA_SHIFT) & 0xFF;
    if (a == 0) return;
    if (a == 255) {
        for (int i = 0; i < count; ++i) Store(d + i * 4, premultiplied);
        return;
    }
    for (int i = 0; i < count; ++i) Store(d + i * 4, premultiplied + ScaleBytes(Load(d + i * 4), 255 - a));
}

// The texel (r, g, b, a) tinted by `c`, premultiplied by its alpha.
inline std::uint32_t Tinted(const std::uint8_t* t, Color32 c) {
    unsigned a = Div255(t[3] * c.a);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(Div255(Div255(t[0] * c.r) * a)),
                                   static_cast<std::uint8_t>(Div255(Div255(t[1] * c.g) * a)),
                                   static_cast<std::uint8_t>(Div255(Div255(t[2] * c.b) * a)),
                                   static_cast<std::uint8_t>(a)};
    return Load(bytes);
}

// Pixels whose centres lie in [lo, hi): the same rule on both sides, so neighbours tile.
inline int CoveredFrom(double edge) {
    return static_cast<int>(std::ceil(std::clamp(edge, -1e8, 1e8) - 0.5));
}

// Texel index along one axis for a pixel's centre, kept inside the quad's texel span so
// that neighbouring sprites in an atlas never bleed in.
struct Axis {
    double origin, step;  // texel coordinate at pixel edge 0, and per pixel
    int lo, hi;

    Axis(double p0, double p1, double t0, double t1, int size) {
        double a = t0 * size, b = t1 * size;
        step = (b - a) / (p1 - p0);
        origin = a - p0 * step;
        constexpr double SLACK = 1e-4;  // float uv of whole texels lands a hair either side
        lo = static_cast<int>(std::floor(std::min(a, b) + SLACK));
        hi = static_cast<int>(std::ceil(std::max(a, b) - SLACK)) - 1;
        lo = std::clamp(lo, 0, size - 1);
        hi = std::clamp(std::max(hi, lo), 0, size - 1);
    }
    int At(int pixel) const {
        double t = origin + (pixel + 0.5) * step;
        return std::clamp(static_cast<int>(std::floor(std::clamp(t, -1e8, 1e8))), lo, hi);
    }
};

}  // namespace

QuadBlitter::Bounds QuadBlitter::TexelSpan(const Quad& q, int width, int height) {
    if (width <= 0 || height <= 0 || !(q.x1 > q.x0 && q.y1 > q.y0)) return {0, 0, 0, 0};
    const Axis ax(q.x0, q.x1, q.u0, q.u1, width), ay(q.y0, q.y1, q.v0, q.v1, height);
    return {ax.lo, ay.lo, ax.hi + 1, ay.hi + 1};
}

void QuadBlitter::Fill(const Target& target, Bounds rect, Color32 color) {
    if (rect.x1 <= rect.x0 || rect.y1 <= rect.y0 || color.a == 0) return;
    const std::uint8_t texel[4] = {color.r, color.g, color.b, color.a};
    const std::uint32_t p = Tinted(texel, {255, 255, 255, 255});
    for (int y = rect.y0; y < rect.y1; ++y)
        FillRow(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + rect.x0 * 4,
                rect.x1 - rect.x0, p);
}

void QuadBlitter::Draw(const Target& target, Bounds clip, const Quad& q, const Source& source) {
    if (!(q.x1 > q.x0 && q.y1 > q.y0) || q.color.a == 0) return;
    Bounds b{std::max(clip.x0, CoveredFrom(q.x0)), std::max(clip.y0, CoveredFrom(q.y0)),
             std::min(clip.x1, CoveredFrom(q.x1)), std::min(clip.y1, CoveredFrom(q.y1))};
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
    if (!source.pixels || source.width <= 0 || source.height <= 0) {
        Fill(target, b, q.color);
        return;
    }
    const Axis ax(q.x0, q.x1, q.u0, q.u1, source.width), ay(q.y0, q.y1, q.v0, q.v1, source.height);
    const int w = b.x1 - b.x0;
    _columns.resize(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) _columns[static_cast<size_t>(i)] = ax.At(b.x0 + i) - ax.lo;
    const int* cols = _columns.data();
    const Color32 c = q.color;
    if (source.white) {
        // One colour, only the coverage varies (glyphs, shapes): one word per alpha level.
        std::array<std::uint32_t, 256> byAlpha;
        for (unsigned a = 0; a < 256; ++a) {
            const std::uint8_t texel[4] = {255, 255, 255, static_cast<std::uint8_t>(a)};
            byAlpha[a] = Tinted(texel, c);
        }
        for (int y = b.y0; y < b.y1; ++y) {
            const std::uint8_t* row =
                source.pixels + (static_cast<std::ptrdiff_t>(ay.At(y)) * source.width + ax.lo) * 4 + 3;
            std::uint8_t* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + b.x0 * 4;
            for (int i = 0; i < w; ++i, d += 4) Over(d, byAlpha[row[cols[i] * 4]]);
        }
        return;
    }
    // The texels of the quad's span in a row, tinted once; magnified quads reuse a row many times.
    _row.resize(static_cast<size_t>(ax.hi - ax.lo + 1));
    int tinted = -1;
    bool uniform = false;  // the whole row one word: the flat middle of a panel
    for (int y = b.y0; y < b.y1; ++y) {
        if (int ty = ay.At(y); ty != tinted) {
            const std::uint8_t* t =
                source.pixels + (static_cast<std::ptrdiff_t>(ty) * source.width + ax.lo) * 4;
            uniform = true;
            for (size_t i = 0; i < _row.size(); ++i) {
                _row[i] = Tinted(t + i * 4, c);
                uniform = uniform && _row[i] == _row[0];
            }
            tinted = ty;
        }
        const std::uint32_t* row = _row.data();
        std::uint8_t* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + b.x0 * 4;
        if (uniform)
            FillRow(d, w, row[0]);
        else
            for (int i = 0; i < w; ++i, d += 4) Over(d, row[cols[i]]);
    }
}

}  // namespace Engine
