#include "engine/backend/sdl/SurfaceRaster.h"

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

// A tinted copy of a span pays when it is not much bigger than what is drawn from it (a big
// picture drawn small would cost its whole size in memory and time).
inline bool WorthKeeping(int spanWidth, int spanHeight, std::int64_t covered) {
    return static_cast<std::int64_t>(spanWidth) * spanHeight <= 4 * covered + 4096;
}

// Pixels whose centres lie in [lo, hi): the same rule on both sides, so neighbours tile.
inline int CoveredFrom(double edge) {
    return static_cast<int>(std::ceil(std::clamp(edge, -1e8, 1e8) - 0.5));
}

// Texel index along one axis for a pixel's centre, kept inside the quad's texel span so
// that neighbouring sprites in an atlas never bleed in.
struct Axis {
    double p0, length, t0, span;  // the quad's edge and length in pixels, its texel coordinate and span
    int lo, hi;

    Axis(double from, double to, double u0, double u1, int size) : p0(from), length(to - from) {
        double a = u0 * size, b = u1 * size;
        t0 = a;
        span = b - a;
        constexpr double SLACK = 1e-4;  // float uv of whole texels lands a hair either side
        lo = static_cast<int>(std::floor(std::min(a, b) + SLACK));
        hi = static_cast<int>(std::ceil(std::max(a, b) - SLACK)) - 1;
        lo = std::clamp(lo, 0, size - 1);
        hi = std::clamp(std::max(hi, lo), 0, size - 1);
    }
    int At(int pixel) const {
        // Multiplied before divided, so that centres on a texel boundary come out exact.
        double t = t0 + (pixel + 0.5 - p0) * span / length;
        return std::clamp(static_cast<int>(std::floor(std::clamp(t, -1e8, 1e8))), lo, hi);
    }
};

}  // namespace

SurfaceRaster::Bounds SurfaceRaster::TexelSpan(const Quad& q, int width, int height) {
    if (width <= 0 || height <= 0 || !(q.x1 > q.x0 && q.y1 > q.y0)) return {0, 0, 0, 0};
    const Axis ax(q.x0, q.x1, q.u0, q.u1, width), ay(q.y0, q.y1, q.v0, q.v1, height);
    return {ax.lo, ay.lo, ax.hi + 1, ay.hi + 1};
}

void SurfaceRaster::Fill(const Target& target, Bounds rect, Color32 color) {
    if (rect.x1 <= rect.x0 || rect.y1 <= rect.y0 || color.a == 0) return;
    const std::uint8_t texel[4] = {color.r, color.g, color.b, color.a};
    const std::uint32_t p = Tinted(texel, {255, 255, 255, 255});
    for (int y = rect.y0; y < rect.y1; ++y)
        FillRow(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + rect.x0 * 4,
                rect.x1 - rect.x0, p);
}

void SurfaceRaster::Draw(const Target& target, Bounds clip, const Quad& q, const Source& source) {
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
    const int spanWidth = ax.hi - ax.lo + 1;
    if (!WorthKeeping(spanWidth, ay.hi - ay.lo + 1, static_cast<std::int64_t>(w) * (b.y1 - b.y0))) {
        for (int y = b.y0; y < b.y1; ++y) {
            const std::uint8_t* row =
                source.pixels + (static_cast<std::ptrdiff_t>(ay.At(y)) * source.width + ax.lo) * 4;
            std::uint8_t* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + b.x0 * 4;
            for (int i = 0; i < w; ++i, d += 4) Over(d, Tinted(row + cols[i] * 4, c));
        }
        return;
    }
    const Tint& tint = TintFor(source, {ax.lo, ay.lo, ax.hi + 1, ay.hi + 1}, c);
    for (int y = b.y0; y < b.y1; ++y) {
        const int ty = ay.At(y) - ay.lo;
        const std::uint32_t* row = tint.words.data() + static_cast<std::ptrdiff_t>(ty) * spanWidth;
        std::uint8_t* d = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch + b.x0 * 4;
        if (tint.uniformRows[static_cast<size_t>(ty)])
            FillRow(d, w, row[0]);
        else
            for (int i = 0; i < w; ++i, d += 4) Over(d, row[cols[i]]);
    }
}

size_t SurfaceRaster::TintKeyHash::operator()(const TintKey& k) const {
    size_t h = std::hash<const void*>()(k.id);
    for (std::uint32_t v : {k.version, static_cast<std::uint32_t>(k.x0), static_cast<std::uint32_t>(k.y0),
                            static_cast<std::uint32_t>(k.x1), static_cast<std::uint32_t>(k.y1), k.color})
        h = h * 1000003u ^ v;
    return h;
}

const SurfaceRaster::Tint& SurfaceRaster::TintFor(const Source& source, Bounds span, Color32 color) {
    std::uint32_t packed;
    std::memcpy(&packed, &color, 4);
    TintKey key{source.id, source.version, span.x0, span.y0, span.x1, span.y1, packed};
    auto [it, added] = _tints.try_emplace(key);
    Tint& tint = it->second;
    tint.used = true;
    if (!added) return tint;
    const int w = span.x1 - span.x0, h = span.y1 - span.y0;
    tint.words.resize(static_cast<size_t>(w) * h);
    tint.uniformRows.resize(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* t =
            source.pixels + (static_cast<std::ptrdiff_t>(span.y0 + y) * source.width + span.x0) * 4;
        std::uint32_t* row = tint.words.data() + static_cast<std::ptrdiff_t>(y) * w;
        bool uniform = true;
        for (int x = 0; x < w; ++x) {
            row[x] = Tinted(t + x * 4, color);
            uniform = uniform && row[x] == row[0];
        }
        tint.uniformRows[static_cast<size_t>(y)] = uniform;
    }
    return tint;
}

void SurfaceRaster::Forget(const void* id) {
    std::erase_if(_tints, [id](const auto& entry) { return entry.first.id == id; });
}

void SurfaceRaster::Sweep() {
    std::erase_if(_tints, [](const auto& entry) { return !entry.second.used; });
    for (auto& entry : _tints) entry.second.used = false;
}

namespace {

// Positions in 1/256 pixel, so that edge tests are exact and triangles sharing an edge agree on it.
constexpr int SUBPIXEL = 256;

struct Edge {
    std::int64_t a, b, c;  // inside where a * x + b * y + c >= bias, x and y in subpixels
    std::int64_t bias;     // 0 on top and left edges, 1 elsewhere: a pixel on a shared edge goes to one side

    std::int64_t At(std::int64_t x, std::int64_t y) const { return a * x + b * y + c; }
};

Edge MakeEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    // Counter-clockwise on screen (y down) with the inside to the left of each edge.
    Edge e{y0 - y1, x1 - x0, x0 * y1 - x1 * y0, 0};
    bool top = e.a == 0 && e.b > 0, left = e.a > 0;  // the inside below, or to the right
    e.bias = top || left ? 0 : 1;
    return e;
}

// Whole pixel x whose centres satisfy the edge on the row with centre `cy`, as [from, to).
void Narrow(const Edge& e, std::int64_t cy, int& from, int& to) {
    std::int64_t rest = e.b * cy + e.c - e.bias;  // need a * (SUBPIXEL * x + SUBPIXEL / 2) + rest >= 0
    std::int64_t step = e.a * SUBPIXEL, base = e.a * (SUBPIXEL / 2) + rest;
    if (step == 0) {
        if (base < 0) to = from;
        return;
    }
    // step * x + base >= 0
    auto floorDiv = [](std::int64_t n, std::int64_t d) {
        return n / d - ((n % d != 0) && ((n < 0) != (d < 0)));
    };
    if (step > 0) {
        std::int64_t x = -floorDiv(base, step);  // ceil(-base / step)
        from = static_cast<int>(std::max<std::int64_t>(from, x));
    } else {
        std::int64_t x = floorDiv(base, -step) + 1;  // x <= base / -step
        to = static_cast<int>(std::min<std::int64_t>(to, x));
    }
}

}  // namespace

bool SurfaceRaster::DrawTriangle(const Target& target, Bounds clip, const Corner c[3], Color32 color,
                                 const Source& source) {
    std::int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        // Far enough out that the edge products could overflow: not ours to draw.
        if (!(std::fabs(c[i].x) < REACH && std::fabs(c[i].y) < REACH)) return false;
        x[i] = std::llround(static_cast<double>(c[i].x) * SUBPIXEL);
        y[i] = std::llround(static_cast<double>(c[i].y) * SUBPIXEL);
    }
    if (color.a == 0) return true;
    std::int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0) return true;
    int order[3] = {0, 1, 2};
    if (area < 0) {  // clockwise on screen: turn it round
        std::swap(order[1], order[2]);
        area = -area;
    }
    const Edge edges[3] = {MakeEdge(x[order[0]], y[order[0]], x[order[1]], y[order[1]]),
                           MakeEdge(x[order[1]], y[order[1]], x[order[2]], y[order[2]]),
                           MakeEdge(x[order[2]], y[order[2]], x[order[0]], y[order[0]])};
    auto toPixel = [](std::int64_t v) { return static_cast<int>(v / SUBPIXEL); };
    int y0 = std::max(clip.y0, toPixel(std::min({y[0], y[1], y[2]})) - 1);
    int y1 = std::min(clip.y1, toPixel(std::max({y[0], y[1], y[2]})) + 2);
    int xMin = std::max(clip.x0, toPixel(std::min({x[0], x[1], x[2]})) - 1);
    int xMax = std::min(clip.x1, toPixel(std::max({x[0], x[1], x[2]})) + 2);
    if (y0 >= y1 || xMin >= xMax) return true;

    const bool textured = source.pixels && source.width > 0 && source.height > 0;
    // Texture coordinates are affine in the pixel centre: t = t0 + dx * x + dy * y (texels).
    double ux = 0, uy = 0, u0 = 0, vx = 0, vy = 0, v0 = 0;
    int uLo = 0, uHi = 0, vLo = 0, vHi = 0;
    if (textured) {
        const double w = source.width, h = source.height;
        double px[3], py[3], tu[3], tv[3];
        for (int i = 0; i < 3; ++i) px[i] = c[i].x, py[i] = c[i].y, tu[i] = c[i].u * w, tv[i] = c[i].v * h;
        double det = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (det == 0) return true;
        auto plane = [&](const double t[3], double& dx, double& dy, double& base) {
            dx = ((t[1] - t[0]) * (py[2] - py[0]) - (t[2] - t[0]) * (py[1] - py[0])) / det;
            dy = ((t[2] - t[0]) * (px[1] - px[0]) - (t[1] - t[0]) * (px[2] - px[0])) / det;
            base = t[0] - dx * px[0] - dy * py[0];
        };
        plane(tu, ux, uy, u0);
        plane(tv, vx, vy, v0);
        // Kept to the texels the triangle spans, so atlas neighbours never bleed in.
        auto span = [](const double t[3], int size, int& lo, int& hi) {
            constexpr double SLACK = 1e-4;
            lo = std::clamp(static_cast<int>(std::floor(std::min({t[0], t[1], t[2]}) + SLACK)), 0, size - 1);
            hi = std::clamp(static_cast<int>(std::ceil(std::max({t[0], t[1], t[2]}) - SLACK)) - 1, lo,
                            size - 1);
        };
        span(tu, source.width, uLo, uHi);
        span(tv, source.height, vLo, vHi);
    }
    const int spanWidth = uHi - uLo + 1;
    const std::int64_t covered = static_cast<std::int64_t>(xMax - xMin) * (y1 - y0);
    const std::uint32_t* words = textured && WorthKeeping(spanWidth, vHi - vLo + 1, covered)
                                     ? TintFor(source, {uLo, vLo, uHi + 1, vHi + 1}, color).words.data()
                                     : nullptr;
    const std::uint8_t flat[4] = {color.r, color.g, color.b, color.a};
    const std::uint32_t solid = Tinted(flat, {255, 255, 255, 255});
    for (int py = y0; py < y1; ++py) {
        const std::int64_t cy = static_cast<std::int64_t>(py) * SUBPIXEL + SUBPIXEL / 2;
        int from = xMin, to = xMax;
        for (const Edge& e : edges) Narrow(e, cy, from, to);
        if (from >= to) continue;
        std::uint8_t* d = target.pixels + static_cast<std::ptrdiff_t>(py) * target.pitch + from * 4;
        if (!textured) {
            FillRow(d, to - from, solid);
            continue;
        }
        const double centreY = py + 0.5;
        double u = u0 + ux * (from + 0.5) + uy * centreY, v = v0 + vx * (from + 0.5) + vy * centreY;
        for (int px = from; px < to; ++px, d += 4, u += ux, v += vx) {
            int tx = std::clamp(static_cast<int>(std::floor(std::clamp(u, -1e8, 1e8))), uLo, uHi);
            int ty = std::clamp(static_cast<int>(std::floor(std::clamp(v, -1e8, 1e8))), vLo, vHi);
            Over(d, words ? words[static_cast<std::ptrdiff_t>(ty - vLo) * spanWidth + (tx - uLo)]
                          : Tinted(source.pixels + (static_cast<std::ptrdiff_t>(ty) * source.width + tx) * 4,
                                   color));
        }
    }
    return true;
}

}  // namespace Engine
