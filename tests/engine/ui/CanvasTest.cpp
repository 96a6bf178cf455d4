/*
 * Tests how canvases scale to the screen, in which order and with what alpha and clipping their
 * images are drawn, and how screen points map into rotated and scaled rectangles. The drawing
 * tests build a small scene, let UiDrawer turn it into a draw list and inspect the vertices and
 * commands. Images are told apart by the red byte of their colour, which ends up in the vertices,
 * so a plain list of numbers describes the drawing order.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiTestScene.h"

namespace Engine::Testing {
namespace {

TEST(Canvas, RootCanvasFitsTheDesignSizeToTheScreen) {
    // The scale is the smaller of width / 1080 and height / 1920, so the whole design fits. On the
    // tablet these are 1.42 and 1.07: height wins, and the width becomes 1536 / 1.0667 = 1440
    // design units.
    struct Case {
        Vector2 screen;
        float scale;
        Vector2 designSize;  // the canvas rectangle in design units
    } cases[] = {
        {{1080, 1920}, 1, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1080, 2400}, 1, {1080, 2400}},      // taller phone: width matches, height grows
        {{1536, 2048}, 2048.0f / 1920, {1440, 1920}},  // tablet: height matches
    };
    for (auto& c : cases) {
        UiTestScene scene;
        Device::SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        scene.Layout();
        EXPECT_FLOAT_EQ(scene.canvas->ScaleFactor(), c.scale) << c.screen.x;
        EXPECT_NEAR(scene.root->RectSize().x, c.designSize.x, 0.01f) << c.screen.x;
        EXPECT_NEAR(scene.root->RectSize().y, c.designSize.y, 0.01f) << c.screen.x;
        // World corners are in screen pixels. Corner 0 is the lower left and corner 2 the one
        // opposite, so these two prove that the scaled canvas covers the screen exactly.
        Vector2 corners[4];
        scene.root->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 0, 0.01f);
        EXPECT_NEAR(corners[0].y, 0, 0.01f);
        EXPECT_NEAR(corners[2].x, c.screen.x, 0.01f);
        EXPECT_NEAR(corners[2].y, c.screen.y, 0.01f);
    }
}

// The colours of the quads in the order they were drawn, by red channel.
std::vector<int> DrawOrder(const DrawList& list) {
    std::vector<int> order;
    for (size_t i = 0; i < list.Vertices().size(); i += 4) order.push_back(list.Vertices()[i].color.r);
    return order;
}

// The red value doubles as the image's identity and must fit in a byte. Use a different one for
// each image in a test, or the order can't be read back.
Image* Coloured(UiTestScene& scene, Object* parent, int red, Rect r = {0, 0, 10, 10}) {
    auto* image = scene.Box("c" + std::to_string(red), parent, r)->GetComponent<Image>();
    image->color = Color::FromBytes(static_cast<std::uint8_t>(red), 0, 0);
    return image;
}

TEST(Canvas, LayersDrawBySortingOrderThenHierarchy) {
    UiTestScene scene;
    scene.canvas->sortingOrder = 5;
    Coloured(scene, scene.root, 10);
    Object* nested = scene.Box("nested", scene.root, {0, 0, 100, 100}, false);
    nested->AddComponent<Canvas>();  // part of its parent's layer
    Coloured(scene, nested, 11);
    Object* raised = scene.Box("raised", scene.root, {0, 0, 100, 100}, false);
    Canvas* raisedCanvas = raised->AddComponent<Canvas>();
    // Without this flag a nested canvas draws within its parent's layer, as the one above does,
    // and its sortingOrder has no effect.
    raisedCanvas->overrideSorting = true;
    raisedCanvas->sortingOrder = 20;
    Coloured(scene, raised, 30);
    Coloured(scene, scene.root, 12);  // after the raised layer in the hierarchy, still below it

    Object* low = Object::Create("Low");
    low->AddComponent<Canvas>()->sortingOrder = 0;
    Coloured(scene, low, 1);
    Object* tie = Object::Create("Tie");
    tie->AddComponent<Canvas>()->sortingOrder = 5;  // same order as the first: hierarchy decides
    Coloured(scene, tie, 13);

    DrawList list;
    UiDrawer::Build(scene.world, list);
    // Order 0 comes first (1), then both canvases of order 5 in hierarchy order (10, 11, 12, then
    // 13), and last the raised layer of order 20 (30).
    EXPECT_EQ(DrawOrder(list), (std::vector<int>{1, 10, 11, 12, 13, 30}));
}

TEST(Canvas, DrawingAppliesGroupAlphaMasksAndSkipsHiddenParts) {
    UiTestScene scene;
    Object* group = scene.Box("group", scene.root, {0, 0, 1080, 1920}, false);
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Object* inner = scene.Box("inner", group, {0, 0, 1080, 1920}, false);
    // Nested groups multiply: 0.5 * 0.5 leaves the image at 0.25.
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* faded = Coloured(scene, inner, 40);

    Object* mask = scene.Box("mask", scene.root, {100, 100, 200, 200}, false);
    mask->AddComponent<RectMask>();
    // Its position is relative to the outer mask, so it covers 250 to 450 on both axes. The outer
    // one covers 100 to 300, which leaves the 50 by 50 square at (250, 250).
    Object* innerMask = scene.Box("innerMask", mask, {150, 150, 200, 200}, false);
    innerMask->AddComponent<RectMask>();
    Coloured(scene, innerMask, 50);
    Coloured(scene, scene.root, 60);  // after the masks: unclipped again

    // Three ways to be invisible: component disabled, object inactive, alpha zero. None may put a
    // quad in the list.
    Coloured(scene, scene.root, 70)->SetEnabled(false);
    Coloured(scene, scene.root, 71)->GetObject()->SetActive(false);
    Coloured(scene, scene.root, 72)->color.a = 0;

    DrawList list;
    UiDrawer::Build(scene.world, list);
    ASSERT_EQ(DrawOrder(list), (std::vector<int>{40, 50, 60}));
    // The expected alpha goes through the same conversion to bytes as the drawn one, so rounding
    // can't make them differ.
    EXPECT_EQ(list.Vertices()[0].color.a, Color32::From(faded->color.WithAlpha(0.25f)).a);

    // A change of clip has to start a new command. The third image returns to no clip and so can't
    // be merged with the first across the masked one.
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_FALSE(list.Commands()[0].clip.has_value());
    ASSERT_TRUE(list.Commands()[1].clip.has_value());
    EXPECT_EQ(*list.Commands()[1].clip, (Rect{250, 250, 50, 50}));  // both masks intersected
    EXPECT_FALSE(list.Commands()[2].clip.has_value());
}

TEST(RectTransformUtility, ConvertsScreenPointsThroughScaleAndRotation) {
    UiTestScene scene;
    Object* panel = scene.Box("panel", scene.root, {500, 500, 200, 100}, false);
    // With a central pivot the local origin is the panel's centre, and its rectangle spans -100 to
    // 100 by -50 to 50.
    panel->pivot = {0.5f, 0.5f};
    panel->anchoredPosition = {600, 550};  // centre on (600, 550)
    panel->localScale = {2, 2, 1};
    panel->localRotation = 90;
    Object* flat = scene.Box("flat", scene.root, {0, 0, 100, 100}, false);
    flat->localScale = {0, 1, 1};

    // Mapping back undoes the offset, then the quarter turn, then the doubling. (600, 750) is 200
    // above the centre, which turns back to 200 along local x and halves to 100. (800, 550) is 200
    // to the right, which gives local y -100, beyond the edge at -50.
    struct Case {
        const Object* rect;
        Vector2 screen;
        bool converts;
        Vector2 local;
        bool inside;
    } cases[] = {
        {panel, {600, 550}, true, {0, 0}, true},
        {panel, {600, 750}, true, {100, 0}, true},  // +x turned to +y, doubled
        {panel, {500, 550}, true, {0, 50}, true},   // on the edge counts
        {panel, {800, 550}, true, {0, -100}, false},
        {flat, {10, 10}, false, {0, 0}, false},     // zero scale: nothing to convert
        {nullptr, {10, 10}, false, {0, 0}, false},
    };
    for (auto& c : cases) {
        // Starts at a value no case expects, so a failed conversion that still writes to the
        // output is noticed.
        Vector2 local{-7, -7};
        EXPECT_EQ(RectTransformUtility::ScreenPointToLocalPointInRectangle(c.rect, c.screen, local), c.converts) << c.screen.x;
        if (c.converts) {
            EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.screen.x;
            EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.screen.x;
        } else {
            EXPECT_EQ(local, Vector2(-7, -7)) << "left untouched";
        }
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(c.rect, c.screen), c.inside) << c.screen.x;
    }
}

}  // namespace
}  // namespace Engine::Testing
