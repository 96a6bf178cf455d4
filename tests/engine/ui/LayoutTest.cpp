/*
 * Checks where the grid, horizontal and vertical layout groups put their children and what size
 * they give them. Each test builds a UiTestScene, sets the group's fields, adds children and calls
 * Layout(), then compares PlacedIn() with rectangles worked out by hand. Those rectangles are
 * measured from the parent's top-left corner with y down, while Box() takes positions from the
 * lower left with y up.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine::Testing {
namespace {

// A child's top-left corner from its parent's top-left corner, y down, and its size.
Rect PlacedIn(const Object* child) {
    // Adding the child's position to its own rect gives its edges in the parent's space. The left
    // edge is then a plain difference, but the top is flipped: with the parent's origin at its
    // lower left, a 100-high child whose bottom is at 700 in an 800-high parent gives 0 + 800 -
    // (700 + 100) = 0.
    Rect parent = child->Parent()->GetRect();
    Rect r = child->GetRect();
    Vector2 p = child->LocalPosition();
    return {p.x + r.x - parent.x, parent.y + parent.height - (p.y + r.y + r.height), r.width, r.height};
}

TEST(GridLayoutGroup, PlacesCellsRowByRowInsideTheAlignedBlock) {
    struct Case {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        int count;
        int children;
        TextAnchor alignment;
        RectOffset padding;
        // Index of the child whose rectangle is compared; 4 in three columns is the middle cell of
        // the second row.
        int probe;
        Rect expected;
    } cases[] = {
        // 1000 x 800 panel, 200 x 100 cells, 10 apart.
        {"first cell top left", GridLayoutGroup::Constraint::FixedColumnCount, 3, 5, TextAnchor::UpperLeft, {}, 0, {0, 0, 200, 100}},
        {"wraps after the column count", GridLayoutGroup::Constraint::FixedColumnCount, 3, 5, TextAnchor::UpperLeft, {}, 4,
         {210, 110, 200, 100}},
        // Block 620 x 210 centred: starts at (190, 295).
        {"centred block", GridLayoutGroup::Constraint::FixedColumnCount, 3, 5, TextAnchor::MiddleCenter, {}, 4,
         {400, 405, 200, 100}},
        // Two children only: the block is two cells wide, 410.
        {"a short first row narrows the block", GridLayoutGroup::Constraint::FixedColumnCount, 3, 2, TextAnchor::UpperCenter,
         {}, 0, {295, 0, 200, 100}},
        {"lower right with padding", GridLayoutGroup::Constraint::FixedColumnCount, 2, 4, TextAnchor::LowerRight,
         {10, 20, 30, 40}, 3, {780, 660, 200, 100}},
        // 1000 wide fits four 200-wide cells with 10 between.
        {"flexible columns fill the width", GridLayoutGroup::Constraint::Flexible, 0, 6, TextAnchor::UpperLeft, {}, 4,
         {0, 110, 200, 100}},
    };
    for (auto& c : cases) {
        UiTestScene scene;
        Object* panel = scene.Box("panel", scene.root, {0, 0, 1000, 800}, false);
        auto* grid = panel->AddComponent<GridLayoutGroup>();
        grid->cellSize = {200, 100};
        grid->spacing = {10, 10};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->childAlignment = c.alignment;
        grid->padding = c.padding;
        std::vector<Object*> children;
        // The children start at 5 x 5, so an expected 200 x 100 also proves that the group sets
        // their size.
        for (int i = 0; i < c.children; ++i) children.push_back(scene.Box("cell" + std::to_string(i), panel, {0, 0, 5, 5}));
        // An inactive child must not take a cell. Counted, it would widen the two-child block from
        // 410 to 620 and move its start from 295 to 190.
        scene.Box("hidden", panel, {0, 0, 5, 5})->SetActive(false);
        scene.Layout();
        EXPECT_EQ(PlacedIn(children[c.probe]), c.expected) << c.what;
    }
}

TEST(HorizontalOrVerticalLayoutGroup, StacksChildrenWithSpacingAlignmentAndControlledSizes) {
    UiTestScene scene;
    Object* row = scene.Box("row", scene.root, {0, 0, 1000, 200}, false);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 20;
    h->padding = {10, 10, 5, 5};
    h->childAlignment = TextAnchor::MiddleCenter;
    Object* a = scene.Box("a", row, {0, 0, 100, 50});
    Object* b = scene.Box("b", row, {0, 0, 200, 80});
    Object* skipped = scene.Box("skipped", row, {0, 0, 300, 10});
    // Without this flag the third box would add 300 + 20 to the row and move "a" from 340 to 180.
    skipped->AddComponent<LayoutElement>()->ignoreLayout = true;
    scene.Layout();
    // 100 + 20 + 200 = 320 of 980 inner, centred: starts at 10 + 330.
    EXPECT_EQ(PlacedIn(a), (Rect{340, 75, 100, 50}));
    EXPECT_EQ(PlacedIn(b), (Rect{460, 60, 200, 80}));

    // Controlled and expanded: the free width is shared, the height fills.
    h->childControlWidth = h->childControlHeight = true;
    h->childForceExpandWidth = h->childForceExpandHeight = true;
    // The element's preferred width replaces the 200 that b was given, so b ends up 300 + 280 =
    // 580 wide and starts at 10 + 380 + 20 = 410.
    b->AddComponent<LayoutElement>()->preferredWidth = 300;
    scene.Layout();
    // 980 - 20 - (100 + 300) = 560 free, 280 each.
    EXPECT_EQ(PlacedIn(a), (Rect{10, 5, 380, 190}));
    EXPECT_EQ(PlacedIn(b), (Rect{410, 5, 580, 190}));

    Object* column = scene.Box("column", scene.root, {0, 0, 300, 1000}, false);
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->childAlignment = TextAnchor::LowerRight;
    // The child added last comes first: 200 + 10 + 100 = 310 puts "bottom" at 1000 - 310 = 690 and
    // "top" at 690 + 200 + 10 = 900.
    v->reverseArrangement = true;
    Object* top = scene.Box("top", column, {0, 0, 100, 100});
    Object* bottom = scene.Box("bottom", column, {0, 0, 50, 200});
    scene.Layout();
    // Reversed: bottom first; the 310-high stack sits at the bottom right.
    EXPECT_EQ(PlacedIn(bottom), (Rect{250, 690, 50, 200}));
    EXPECT_EQ(PlacedIn(top), (Rect{200, 900, 100, 100}));
}

}  // namespace
}  // namespace Engine::Testing
