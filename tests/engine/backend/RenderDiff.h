#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/backend/sdl/OffscreenRenderer.h"

namespace Engine::Testing {

// How far one off-screen render is from a reference render of the same draw list. Each
// pixel is matched against the reference's pixels nearby: where two rasterisers sample or
// cover a texel or an edge a pixel apart, both pictures look the same.
struct RenderDiff {
    int pixels = 0;
    int close = 0;  // within NEAR levels on every channel of a reference pixel at most a pixel away
    int worst = 0;  // away from edges: the largest distance to the nearest reference pixel REACH around
    int worstX = -1, worstY = -1;

    static constexpr int NEAR = 3;
    static constexpr int EDGE = 32;  // a step between neighbouring reference pixels that makes an edge
    static constexpr int REACH = 3;  // how far apart the two may put an edge

    double CloseShare() const { return pixels ? static_cast<double>(close) / pixels : 1; }
};

inline int ChannelDistance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// The distance from `c` to the closest reference pixel at most `reach` pixels from (x, y).
inline int Nearest(const std::vector<Color32>& ref, int w, int h, int x, int y, Color32 c, int reach) {
    int best = ChannelDistance(c, ref[static_cast<size_t>(y) * w + x]);
    for (int ny = std::max(0, y - reach); ny <= std::min(h - 1, y + reach) && best > RenderDiff::NEAR; ++ny)
        for (int nx = std::max(0, x - reach); nx <= std::min(w - 1, x + reach); ++nx)
            best = std::min(best, ChannelDistance(c, ref[static_cast<size_t>(ny) * w + nx]));
    return best;
}

// Whether the reference changes sharply within REACH pixels of (x, y).
inline bool NearEdge(const std::vector<Color32>& ref, int w, int h, int x, int y) {
    const Color32 c = ref[static_cast<size_t>(y) * w + x];
    const int r = RenderDiff::REACH;
    for (int ny = std::max(0, y - r); ny <= std::min(h - 1, y + r); ++ny)
        for (int nx = std::max(0, x - r); nx <= std::min(w - 1, x + r); ++nx)
            if (ChannelDistance(c, ref[static_cast<size_t>(ny) * w + nx]) > RenderDiff::EDGE) return true;
    return false;
}

inline RenderDiff Compare(OffscreenRenderer& got, OffscreenRenderer& want) {
    const int w = static_cast<int>(want.ScreenSize().x), h = static_cast<int>(want.ScreenSize().y);
    std::vector<Color32> ref(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ref[static_cast<size_t>(y) * w + x] = want.PixelAt(x, y);
    RenderDiff diff;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32 c = got.PixelAt(x, y);
            ++diff.pixels;
            if (Nearest(ref, w, h, x, y, c, 1) <= RenderDiff::NEAR) {
                ++diff.close;
                continue;
            }
            // Along edges, scaled sprites may land a few pixels apart: SDL rounds their rectangles
            // to whole pixels, drops their last texel column and maps triangles' texels off centre.
            if (NearEdge(ref, w, h, x, y)) continue;
            int off = Nearest(ref, w, h, x, y, c, RenderDiff::REACH);
            if (off > diff.worst) {
                diff.worst = off;
                diff.worstX = x;
                diff.worstY = y;
            }
        }
    return diff;
}

// Looks the same to a person: nearly every pixel close to the reference, and none far from it.
// A missing, miscoloured or unclipped sprite, or one shifted by four pixels or more, breaks the
// second bound; a whole picture slightly off in colour or place breaks the first.
inline ::testing::AssertionResult LooksTheSame(const RenderDiff& diff, int worstBound = 24) {
    if (diff.CloseShare() >= 0.995 && diff.worst <= worstBound) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff.close << " of " << diff.pixels << " pixels within "
                                         << RenderDiff::NEAR << " levels of the reference; the worst is "
                                         << diff.worst << " off, at " << diff.worstX << "," << diff.worstY;
}

}  // namespace Engine::Testing
