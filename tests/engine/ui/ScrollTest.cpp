/*
 * Drives scrolling views with simulated fingers, wheel notches and frames, and checks the content
 * offset, the live cells and the current page. GridScene joins a ScrollRect to a RecycleGridView,
 * so moving the content also decides which items have cells; PageScene holds three pages in a
 * PageView. Pointer calls take no time by themselves, so glides, coasting and snapping need
 * Frames() before their result can be read. The content's anchored y grows as the list scrolls
 * down, and its x falls as the pages advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/ui/PageView.h"
#include "engine/ui/RecycleGridView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestScene.h"

namespace Engine::Testing {
namespace {

// A 600 x 1000 vertical list of 200 x 200 cells in three columns.
struct GridScene : UiTestScene {
    ScrollRect* scroll = nullptr;
    RecycleGridView* grid = nullptr;
    Object* content = nullptr;
    // Item indexes in the order bindCell received them; tests clear it before a step to see what
    // that step bound.
    std::vector<int> bound;

    GridScene() {
        Object* view = Box("scroll", root, {0, 0, 600, 1000});
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        // The content starts with no height. SetItemCount() later gives it the height of its rows,
        // which the tests check.
        content = Box("content", view, {0, 0, 600, 0}, false);
        scroll->content = content;
        grid = view->AddComponent<RecycleGridView>();
        grid->cellSize = {200, 200};
        grid->constraintCount = 3;
        grid->createCell = [this](Object* parent) { return Box("cell", parent, {0, 0, 1, 1}); };
        grid->bindCell = [this](Object* cell, int index) {
            // The name records which item the cell shows now, so TopLeft() can tell a rebound cell
            // from one that still carries its former item.
            cell->SetName("item" + std::to_string(index));
            bound.push_back(index);
        };
        Layout();
    }
    // Top-left corner of an item's cell on the screen; the cell must be live.
    Vector2 TopLeft(int index) {
        Object* cell = grid->GetCell(index);
        EXPECT_NE(cell, nullptr) << index;
        // EXPECT_NE records the failure but lets the function go on, so a missing cell has to be
        // caught here before it is dereferenced.
        if (!cell) return {-1, -1};
        EXPECT_EQ(cell->Name(), "item" + std::to_string(index));
        Vector2 corners[4];
        cell->GetWorldCorners(corners);
        // Corners run from the lower left clockwise, so index 1 is the top left.
        return corners[1];
    }
    // Asks for the cell of each item in turn; an item counts as live when GetCell() returns one.
    std::set<int> Live() {
        std::set<int> live;
        for (int i = 0; i < grid->ItemCount(); ++i)
            if (grid->GetCell(i)) live.insert(i);
        return live;
    }
};

// Both ends are included: Range(0, 17) holds 18 indexes.
std::set<int> Range(int from, int to) {
    std::set<int> r;
    for (int i = from; i <= to; ++i) r.insert(i);
    return r;
}

TEST(RecycleGridView, MakesOnlyTheVisibleCellsAndReusesThemOnScroll) {
    GridScene scene;
    scene.grid->SetItemCount(50);
    // 50 items in three columns make 16 full rows and one of two items, 17 in all.
    EXPECT_EQ(scene.content->RectSize().y, 17 * 200);
    EXPECT_EQ(scene.Live(), Range(0, 17));  // rows 0..5: the sixth row touches the bottom edge
    EXPECT_EQ(scene.grid->CreatedCellCount(), 18);
    EXPECT_EQ(scene.TopLeft(0), Vector2(0, 1000));
    EXPECT_EQ(scene.TopLeft(5), Vector2(400, 800));

    // A finger drags the list up by 1000: five rows.
    scene.Down({300, 300});
    scene.Move({300, 800});
    scene.Move({300, 1300});
    scene.Up({300, 1300});
    // No frame runs after the release, so the leftover speed is dropped and the cells are
    // refreshed by hand. At offset 1000 the rows 5 to 10 are in view, which are items 15 to 32.
    scene.scroll->StopMovement();
    scene.grid->UpdateCells();
    EXPECT_EQ(scene.Live(), Range(15, 32));
    EXPECT_EQ(scene.grid->CreatedCellCount(), 18) << "scrolled-out cells are reused";
    EXPECT_EQ(scene.TopLeft(15), Vector2(0, 1000));

    scene.bound.clear();
    // Item 49 is in row 16, whose top is at 3200, but a 3400-high content in a 1000-high view
    // scrolls 2400 at most. Row 12 is then the first in view, hence item 36, and row 16 starts at
    // 1000 - (3200 - 2400) = 200 on the screen.
    scene.grid->ScrollToIndex(49);  // clamped to the end
    EXPECT_NEAR(scene.scroll->VerticalNormalizedPosition(), 0, 1e-4f);
    EXPECT_EQ(scene.Live(), Range(36, 49));
    EXPECT_EQ(scene.TopLeft(48), Vector2(0, 200));
    EXPECT_EQ(scene.grid->CreatedCellCount(), 18);

    scene.bound.clear();
    // Item 33 opens row 11, so the offset goes from 2400 to 2200 and one new row enters at the
    // top.
    scene.grid->ScrollToIndex(33);  // one line back
    EXPECT_EQ(scene.Live(), Range(33, 49));
    EXPECT_EQ(scene.bound, (std::vector<int>{33, 34, 35})) << "cells still in view are not bound again";

    scene.grid->SetItemCount(4);  // the list shrinks while scrolled far down
    EXPECT_EQ(scene.Live(), Range(0, 3));
    EXPECT_EQ(scene.TopLeft(0), Vector2(0, 1000));
    EXPECT_EQ(scene.grid->VisibleCellCount(), 4);
    size_t active = 0;
    // Counts the content's children directly, not through the grid, so a spare cell left active
    // would show up.
    for (size_t i = 0; i < scene.content->ChildCount(); ++i) active += scene.content->GetChild(i)->ActiveSelf();
    EXPECT_EQ(active, 4u);
}

TEST(ScrollRect, PullingPastTheEndStretchesAndSpringsBack) {
    GridScene scene;
    scene.grid->SetItemCount(50);
    scene.Down({300, 800});
    scene.Move({300, 500});
    scene.Move({300, 200});  // 600 down while already at the top
    float pulled = scene.content->anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -600) << "the rubber band gives less than the finger moved";
    scene.Up({300, 200});
    // 120 frames of 1/60 s give the spring two seconds to settle.
    scene.Frames(120);
    EXPECT_NEAR(scene.content->anchoredPosition.y, 0, 0.5f);
    EXPECT_NEAR(scene.scroll->VerticalNormalizedPosition(), 1, 1e-3f);

    // A fast drag coasts on after release and slows down.
    scene.Down({300, 200});
    // Moving 40 per frame at 60 frames a second is a speed of 2400, the bound that the velocity is
    // compared with below.
    for (int i = 1; i <= 5; ++i) {
        scene.Move({300, 200 + i * 40.0f});
        scene.Frames(1);
    }
    scene.Up({300, 400});
    float released = scene.content->anchoredPosition.y;
    scene.Frames(10);
    float coasted = scene.content->anchoredPosition.y;
    EXPECT_GT(coasted, released + 10);
    EXPECT_LT(scene.scroll->velocity.y, 40 * 60.0f);
    // After ten seconds the speed must be exactly zero, so it may not just keep shrinking.
    scene.Frames(600);
    EXPECT_EQ(scene.scroll->velocity.y, 0);

    scene.scroll->movementType = ScrollRect::MovementType::Clamped;
    // 1 is the top and 0 the bottom. The drag before left the list further down, so it goes back
    // to the top before the clamped pull.
    scene.scroll->SetVerticalNormalizedPosition(1);
    scene.Down({300, 800});
    scene.Move({300, 200});
    EXPECT_NEAR(scene.content->anchoredPosition.y, 0, 1e-3f) << "clamped: no stretch";
    scene.Up({300, 200});
}

TEST(ScrollRect, TheWheelGlidesNotchByNotchAndStopsAtTheEnds) {
    GridScene scene;
    scene.grid->SetItemCount(50);  // 3400 tall in a 1000 view: 2400 to scroll
    float step = scene.scroll->scrollSensitivity;
    ASSERT_EQ(step, 160);

    // Two notches towards the player: the content glides up by two steps over a few frames.
    scene.Wheel({300, 500}, -1);
    scene.Wheel({300, 500}, -1);
    scene.Frames(1);
    float first = scene.content->anchoredPosition.y;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 2 * step) << "a glide, not a jump";
    scene.Frames(30);
    EXPECT_FLOAT_EQ(scene.content->anchoredPosition.y, 2 * step);
    EXPECT_EQ(scene.Live(), Range(3, 20)) << "320 down: rows 1 to 6";

    // Away from the player, far past the top: it stops there without a bounce.
    scene.Wheel({300, 500}, 40);
    // Keeps the smallest offset seen after any frame, so a dip below zero that recovers before the
    // last frame still fails. The 40 notches ask for 6400, far more than the 320 there is.
    float lowest = 1e9f;
    for (int i = 0; i < 60; ++i) {
        scene.Frames(1);
        lowest = std::min(lowest, scene.content->anchoredPosition.y);
    }
    EXPECT_FLOAT_EQ(scene.content->anchoredPosition.y, 0);
    EXPECT_GE(lowest, 0);

    // And the bottom end the same way.
    scene.Wheel({300, 500}, -100);
    scene.Frames(60);
    EXPECT_FLOAT_EQ(scene.content->anchoredPosition.y, 2400);

    // Outside the view the wheel does nothing; a press stops a glide where it is.
    scene.Wheel({800, 500}, 5);
    scene.Frames(30);
    EXPECT_FLOAT_EQ(scene.content->anchoredPosition.y, 2400);
    scene.Wheel({300, 500}, 5);
    scene.Frames(1);
    // The press comes one frame into an 800-long glide, and the following 30 frames must not move
    // the content.
    scene.Down({300, 500});
    float held = scene.content->anchoredPosition.y;
    scene.Frames(30);
    EXPECT_FLOAT_EQ(scene.content->anchoredPosition.y, held);
    scene.Up({300, 500});
}

struct PageScene : UiTestScene {
    PageView* pages = nullptr;
    std::vector<int> changes;
    PageScene() {
        Object* view = Box("pages", root, {0, 0, 1000, 600});
        pages = view->AddComponent<PageView>();
        Object* content = Box("content", view, {0, 0, 0, 0}, false);
        // The pages start at 10 x 10; the end of the test expects the view's 1000 x 600.
        for (int i = 0; i < 3; ++i) Box("page" + std::to_string(i), content, {0, 0, 10, 10});
        pages->content = content;
        pages->onPageChanged.AddListener([this](int p) { changes.push_back(p); });
        Layout();
        Frames(1);
    }
    // Frame by frame, as a finger moves: a frame's time is capped, so one long frame would read as a flick.
    void Swipe(float dx, float seconds) {
        Down({600, 300});
        Move({600 + dx / 2, 300});
        // Rounded, not cut, so a product just under a whole number loses no frame: 0.1 s gives 6
        // frames.
        Frames(static_cast<int>(std::lround(seconds * 60)));
        Up({600 + dx, 300});
        // One second for the page to snap into place before the test reads it.
        Frames(60);
    }
    float X() { return pages->content->anchoredPosition.x; }
};

TEST(PageView, SnapsToThePageNearestOnReleaseOrFollowsAFlick) {
    PageScene scene;
    struct Case {
        const char* what;
        float dx;
        float seconds;
        int page;
    } cases[] = {
        {"past half a page", -600, 1.0f, 1},
        {"a slow short drag springs back", -200, 1.0f, 1},
        {"a flick turns the page", -150, 0.1f, 2},
        {"no page beyond the last", -800, 1.0f, 2},
        {"back two pages", 1600, 1.0f, 0},
    };
    // The cases share one scene, so each swipe starts on the page where the one before ended. The
    // last goes from -2000 to -400, which is nearer to page 0 than to page 1.
    for (auto& c : cases) {
        scene.Swipe(c.dx, c.seconds);
        EXPECT_EQ(scene.pages->CurrentPage(), c.page) << c.what;
        EXPECT_NEAR(scene.X(), -1000.0f * c.page, 0.5f) << c.what;
    }
    // Five swipes give three entries: those that end on the page they started from send no
    // notification.
    EXPECT_EQ(scene.changes, (std::vector<int>{1, 2, 0}));

    scene.pages->SetPage(2, false);
    // Read without running a frame, so passing false must move the content at once.
    EXPECT_EQ(scene.X(), -2000);
    Vector2 corners[4];
    scene.pages->content->GetChild(2)->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vector2(0, 0)) << "the page fills the view";
    EXPECT_EQ(corners[2], Vector2(1000, 600));
}

}  // namespace
}  // namespace Engine::Testing
