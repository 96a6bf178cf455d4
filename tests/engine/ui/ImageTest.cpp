/*
 * Checks the geometry that images produce in their filled, sliced and aspect-preserving forms, and
 * the texture chosen for grey materials. Each case sets fields on one image, draws the scene into
 * a list and measures the resulting triangles: their area, the points they cover, their vertex
 * positions and their number. Working from the triangles keeps the radial checks independent of
 * how the shape is cut up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiTestScene.h"

namespace Engine::Testing {
namespace {

// Sums half the cross product of two edges for each index triple. Taking the absolute value makes
// winding irrelevant, but overlapping triangles count twice, so a fill that covers a region again
// shows up as too large an area.
float TriangleArea(const DrawList& list) {
    float area = 0;
    auto& v = list.Vertices();
    auto& idx = list.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// A scene with one image and a list that Draw fills again on each call. Draw returns a reference
// to that same member, so a reference kept from an earlier call shows the newest drawing, and it
// must not outlive the scene.
struct ImageScene : UiTestScene {
    Image* image = nullptr;
    DrawList list;
    // The base scene is complete before this body runs, so its root already exists as the parent.
    // The default rectangle has its centre at (200, 150) and half sizes of 100 and 50, which the
    // radial test relies on.
    ImageScene(Rect r = {100, 100, 200, 100}) { image = Box("image", root, r)->GetComponent<Image>(); }
    const DrawList& Draw() {
        UiDrawer::Build(world, list);
        return list;
    }
};

TEST(Image, RadialFillCoversItsShareFromTheOriginInTheSweepDirection) {
    // An eighth runs from the middle of a side to a corner and has area 100 * 50 / 2 = 2500, an
    // eighth of 20000. Clockwise from the bottom passes the left side first, so half a turn covers
    // the left half; counter-clockwise from the right covers the upper half.
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        Vector2 inside;  // a point the fill must cover, relative to the centre in units of the half size
    } cases[] = {
        {0.125f, Image::Top, true, {0.3f, 0.9f}},
        {0.25f, Image::Top, true, {0.9f, 0.5f}},
        {0.25f, Image::Top, false, {-0.9f, 0.5f}},
        {0.5f, Image::Bottom, true, {-0.9f, 0.0f}},
        {0.5f, Image::Right, false, {0.0f, 0.9f}},
        {0.875f, Image::Left, true, {0.9f, -0.2f}},
        {1.0f, Image::Bottom, true, {0.9f, -0.9f}},
        {0.0f, Image::Bottom, true, {0, 0}},
    };
    for (auto& c : cases) {
        ImageScene scene;
        scene.image->type = Image::Type::Filled;
        scene.image->fillMethod = Image::FillMethod::Radial360;
        scene.image->fillOrigin = c.origin;
        scene.image->fillClockwise = c.clockwise;
        scene.image->fillAmount = c.amount;
        const DrawList& list = scene.Draw();
        // Eighths of a turn cut the rectangle into equal triangles, so the area is exact.
        EXPECT_NEAR(TriangleArea(list), c.amount * 200 * 100, 1.0f) << c.amount << " from " << c.origin;
        // A zero fill must emit no triangles at all, rather than flat ones, so there is no covered
        // point to look for.
        if (c.amount == 0) {
            EXPECT_TRUE(list.Empty());
            continue;
        }
        // Turns half-size units into pixels: (0.9, 0.5) becomes (290, 175).
        Vector2 p{200 + c.inside.x * 100, 150 + c.inside.y * 50};
        bool covered = false;
        auto& v = list.Vertices();
        auto& idx = list.Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
            // The sign tells on which side of the edge from s to e the point lies. The point is in
            // the triangle when the three signs agree; both signs are accepted because winding may
            // go either way, and zero counts an edge as inside.
            auto side = [&](Vector2 s, Vector2 e) { return (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x); };
            float s1 = side(a, b), s2 = side(b, d), s3 = side(d, a);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) covered = true;
        }
        EXPECT_TRUE(covered) << c.amount << " from " << c.origin << (c.clockwise ? " cw" : " ccw");
    }
}

TEST(Image, SlicedKeepsBordersAndShrinksThemInASmallRectangle) {
    auto sprite = Sprite::FromTexture(Texture::Solid(40, 40, Color::White()));
    // Ten pixels on each side of a 40-pixel sprite leave a 20-pixel centre to stretch.
    sprite->border = {10, 10, 10, 10};
    struct Case {
        Rect rect;
        bool fillCenter;
        // Nine patches of two triangles make 54 indices, and leaving out the centre takes away 6.
        // In the 10-wide rectangle the borders would need 20, so each shrinks to 5. Both inner
        // edges then meet at 105, which leaves three distinct positions, yet the zero-width
        // patches are still emitted and the count stays 54.
        std::vector<float> xs;  // distinct vertex x positions
        size_t indices;
    } cases[] = {
        {{100, 100, 200, 100}, true, {100, 110, 290, 300}, 54},
        {{100, 100, 200, 100}, false, {100, 110, 290, 300}, 48},
        {{100, 100, 10, 100}, true, {100, 105, 110}, 54},  // borders halved to fit 10 wide
    };
    for (auto& c : cases) {
        ImageScene scene(c.rect);
        scene.image->sprite = sprite;
        scene.image->type = Image::Type::Sliced;
        scene.image->fillCenter = c.fillCenter;
        const DrawList& list = scene.Draw();
        // Positions are compared exactly, so patches that share an edge must compute the very same
        // float, or an extra entry appears.
        std::vector<float> xs;
        for (auto& v : list.Vertices())
            if (std::find(xs.begin(), xs.end(), v.position.x) == xs.end()) xs.push_back(v.position.x);
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, c.xs) << c.rect.width;
        EXPECT_EQ(list.Indices().size(), c.indices);
        // The corner patch maps to the sprite's corner: 10 of 40 pixels.
        EXPECT_NEAR(list.Vertices()[5].uv.x, 0.25f, 1e-5f);
    }
}

TEST(Image, PreserveAspectNativeSizeAndGreyMaterial) {
    ImageScene scene({100, 100, 200, 100});
    auto texture = Texture::Solid(50, 50, Color::FromBytes(200, 40, 40));
    scene.image->sprite = Sprite::FromTexture(texture);
    // The square sprite grows by the smaller ratio, 100 / 50 = 2 rather than 200 / 50 = 4, and
    // becomes 100 by 100.
    scene.image->preserveAspect = true;
    const DrawList& list = scene.Draw();
    // A square in a 200 x 100 box, kept at the pivot's side (lower left).
    EXPECT_EQ(list.Vertices()[0].position, Vector2(100, 100));
    EXPECT_EQ(list.Vertices()[2].position, Vector2(200, 200));
    EXPECT_EQ(list.Commands()[0].texture, texture);

    scene.image->material = "grey";
    scene.Draw();
    // Compares texture identity, not pixels, so Greyscale() has to hand back the same texture on
    // repeated calls.
    EXPECT_EQ(scene.list.Commands()[0].texture, texture->Greyscale());
    scene.image->material = "LockTheme";
    scene.Draw();
    EXPECT_EQ(scene.list.Commands()[0].texture, texture) << "an unknown material draws normally";
    // Registers the name on the Image class, not on this image. The check that the name is unknown
    // therefore has to come before this call.
    Image::AddGreyscaleMaterial("LockTheme");
    scene.Draw();
    EXPECT_EQ(scene.list.Commands()[0].texture, texture->Greyscale());

    // Resizes the object itself to the sprite's 50 by 50 pixels, unlike preserveAspect, which
    // changes only what is drawn.
    scene.image->SetNativeSize();
    EXPECT_EQ(scene.image->GetObject()->RectSize(), Vector2(50, 50));
}

}  // namespace
}  // namespace Engine::Testing
