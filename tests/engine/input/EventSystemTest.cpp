/*
 * Drives pointer presses, moves and releases through small UI scenes and compares the handler
 * calls with an expected text. Components push words such as "front:down" into a vector, and Join
 * turns it into one string, so both the receiver and the order of calls are checked. Most tests
 * inject events through the scene's Down, Move and Up; the last one feeds Input and lets
 * EventSystem::Process route the queue. Scenes are laid out after their boxes are added and before
 * the first pointer event.
 */
#include <gtest/gtest.h>

#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiTestScene.h"

namespace Engine::Testing {
namespace {

// One scripted pointer action, so that a case can be written as a plain list.
struct Step {
    enum Kind { Down, Move, Up } kind;
    Vector2 at;
};

// Back covers the screen; front (with a label child that has no handler) sits on it;
// a see-through group, a mask, an inactive box and two more canvases cover other spots.
struct RoutingScene : UiTestScene {
    // Shared by the recorders of the scene, which hold its address; the scene must therefore stay
    // where it was built.
    std::vector<std::string> log;

    RoutingScene() {
        // Returns the object it was given, so a box can be wrapped and still be stored or changed
        // in the same statement.
        auto recorded = [&](Object* o) { o->AddComponent<PointerRecorder>(&log); return o; };
        recorded(Box("back", root, {0, 0, 1080, 1920}));
        Object* front = recorded(Box("front", root, {100, 100, 300, 200}));
        Box("label", front, {10, 10, 100, 50});

        Object* ghosts = Box("ghosts", root, {0, 0, 1080, 1920}, false);
        ghosts->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        // Covers x 500..700 and y 100..300. The press at (600, 200) lands on it, yet goes to back
        // because of the group above.
        recorded(Box("ghost", ghosts, {500, 100, 200, 200}));

        Object* viewport = Box("viewport", root, {100, 600, 200, 200}, false);
        viewport->AddComponent<RectMask>();
        recorded(Box("inside", viewport, {0, 0, 100, 100}));
        // Starts at 100 + 250 = 350 on the screen, while the mask ends at x = 300. The press at
        // (400, 700) would hit this box if the mask were ignored.
        recorded(Box("hidden", viewport, {250, 0, 200, 200}));  // entirely outside the mask

        recorded(Box("inactive", root, {700, 600, 200, 200}))->SetActive(false);

        // Sorted by order, not by when they were made.
        Object* overlay = Object::Create("Overlay");
        overlay->AddComponent<Canvas>()->sortingOrder = 10;
        recorded(Box("popup", overlay, {700, 1200, 200, 200}));
        Object* under = Object::Create("Under");
        under->AddComponent<Canvas>()->sortingOrder = -5;
        // Made last but sorted at -5, so back, on the root canvas, still takes the press at (800,
        // 1600).
        recorded(Box("under", under, {700, 1500, 200, 200}));
        // Comes after the last box, so that the whole hierarchy takes part in the layout.
        Layout();
    }

    // Empties the log first, so the returned text covers these steps alone. A step has one kind,
    // so exactly one of the three calls is made for it.
    std::string Run(const std::vector<Step>& steps) {
        log.clear();
        for (auto& s : steps) {
            if (s.kind == Step::Down) Down(s.at);
            if (s.kind == Step::Move) Move(s.at);
            if (s.kind == Step::Up) Up(s.at);
        }
        return Join(log);
    }
};

// A click needs press and release on the same element, even if a drag went elsewhere in between,
// and it comes after "up" but before "end". A wobble of (5, 3), about 5.8 units, starts no drag. A
// release far from its press counts as movement too: down at (900, 1800) and up at (200, 200) logs
// begin and drag without a Move step.
TEST(EventSystem, RoutesPressDragAndReleaseByTheRules) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"tap on the top element", {{Step::Down, {200, 200}}, {Step::Up, {200, 200}}}, "front:down front:up front:click"},
        {"a target without handler bubbles to its parent", {{Step::Down, {120, 120}}, {Step::Up, {120, 120}}},
         "front:down front:up front:click"},
        {"a wobble under the drag threshold is still a tap",
         {{Step::Down, {200, 200}}, {Step::Move, {205, 203}}, {Step::Up, {205, 203}}}, "front:down front:up front:click"},
        {"drag and release outside reach the pressed element, no click",
         {{Step::Down, {200, 200}}, {Step::Move, {600, 1000}}, {Step::Up, {600, 1000}}},
         "front:down front:begin front:drag front:up front:end"},
        {"dragged away and back, released on it: click",
         {{Step::Down, {200, 200}}, {Step::Move, {700, 900}}, {Step::Move, {210, 210}}, {Step::Up, {210, 210}}},
         "front:down front:begin front:drag front:up front:click front:end"},
        {"pressed elsewhere, released on it: no click for either", {{Step::Down, {900, 1800}}, {Step::Up, {200, 200}}},
         "back:down back:begin back:drag back:up back:end"},
        {"a group that does not block lets the press through", {{Step::Down, {600, 200}}, {Step::Up, {600, 200}}},
         "back:down back:up back:click"},
        {"inside a mask", {{Step::Down, {150, 650}}, {Step::Up, {150, 650}}}, "inside:down inside:up inside:click"},
        {"masked out", {{Step::Down, {400, 700}}, {Step::Up, {400, 700}}}, "back:down back:up back:click"},
        {"inactive objects are not there", {{Step::Down, {800, 700}}, {Step::Up, {800, 700}}}, "back:down back:up back:click"},
        {"a canvas of higher order is on top", {{Step::Down, {800, 1300}}, {Step::Up, {800, 1300}}},
         "popup:down popup:up popup:click"},
        {"a canvas of lower order is below, though made later", {{Step::Down, {800, 1600}}, {Step::Up, {800, 1600}}},
         "back:down back:up back:click"},
        {"a release without a press does nothing", {{Step::Up, {200, 200}}}, ""},
    };
    for (auto& c : cases) {
        // Built anew for each case, so objects and log entries of one case cannot reach the next.
        RoutingScene scene;
        EXPECT_EQ(scene.Run(c.steps), c.expected) << c.what;
    }
}

// Handlers with one role each, to see who takes what.
struct PressOnly : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    // In log(log) the outer name is the member and the inner one the parameter. The vector belongs
    // to the test.
    explicit PressOnly(std::vector<std::string>* log) : log(log) {}
    void OnPointerDown(PointerEventData&) override { log->push_back("item:down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("item:up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back("item:click"); }
    std::vector<std::string>* log;
};

// Has no press handlers, so a press on a child is not its concern until movement turns into a
// drag.
struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    explicit DragOnly(std::vector<std::string>* log) : log(log) {}
    void OnBeginDrag(PointerEventData&) override { log->push_back("list:begin"); }
    // Logs the y coordinate cut to a whole number, which shows that the handler gets the current
    // position: a move to (150, 400) gives "list:drag@400".
    void OnDrag(PointerEventData& d) override { log->push_back("list:drag@" + std::to_string(static_cast<int>(d.position.y))); }
    void OnEndDrag(PointerEventData&) override { log->push_back("list:end"); }
    std::vector<std::string>* log;
};

TEST(EventSystem, ADragTakenByAnAncestorEndsThePressWithoutClick) {
    UiTestScene scene;
    std::vector<std::string> log;
    Object* list = scene.Box("list", scene.root, {0, 0, 1080, 1000});
    list->AddComponent<DragOnly>(&log);
    // Lies within the list and takes the press at (150, 150); having no drag handlers, it leaves
    // the drag to its parent.
    scene.Box("item", list, {100, 100, 200, 100})->AddComponent<PressOnly>(&log);
    scene.Layout();

    scene.Down({150, 150});
    scene.Move({150, 400});
    scene.Up({150, 400});
    // The item gets its "up" as soon as the list has begun the drag, before the first drag call.
    // The real release then brings only the list's "end": no second "up" and no click.
    EXPECT_EQ(Join(log), "item:down list:begin item:up list:drag@400 list:end");
    // The release clears the press of pointer 0, so nothing is left to receive later events.
    EXPECT_EQ(EventSystem::PressedObject(0), nullptr);
}

TEST(EventSystem, HoverEntersAndExitsAlongTheHierarchy) {
    UiTestScene scene;
    std::vector<std::string> log;
    Object* back = scene.Box("back", scene.root, {0, 0, 1080, 1920});
    // The extra true makes the recorder log enter and exit, which the other scenes leave out.
    back->AddComponent<PointerRecorder>(&log, true);
    Object* front = scene.Box("front", scene.root, {100, 100, 400, 400});
    front->AddComponent<PointerRecorder>(&log, true);
    scene.Box("child", front, {0, 0, 100, 100})->AddComponent<PointerRecorder>(&log, true);
    scene.Layout();

    struct Case {
        Vector2 at;
        const char* expected;
    } moves[] = {
        {{150, 150}, "child:enter front:enter"},
        {{300, 300}, "child:exit"},
        {{310, 310}, ""},
        {{800, 800}, "front:exit back:enter"},
    };
    // The order of the moves matters: each row expects only the change from the position before.
    // (300, 300) leaves the child, which ends at 200, but is still inside front, so front logs
    // nothing. At (800, 800) the old element exits before the new one enters.
    for (auto& m : moves) {
        log.clear();
        scene.Move(m.at);
        EXPECT_EQ(Join(log), m.expected) << m.at.x;
    }

    // A finger has no hover: lifting it leaves.
    log.clear();
    // Pointer 1 keeps its own hover chain, apart from pointer 0, which still rests on back. Its
    // enters come before the press, and its exits after the click, child first.
    scene.Down({150, 150}, 1);
    scene.Up({150, 150}, 1);
    EXPECT_EQ(Join(log), "child:enter front:enter child:down child:up child:click child:exit front:exit");
}

TEST(EventSystem, PressedElementDestroyedOrHiddenMidPressGetsNothingMore) {
    // Destroying and hiding are separate ways to lose the target, and both must end the press
    // silently: no drag, up or click.
    for (bool destroy : {true, false}) {
        UiTestScene scene;
        std::vector<std::string> log;
        Object* button = scene.Box("button", scene.root, {100, 100, 200, 200});
        button->AddComponent<PointerRecorder>(&log);
        scene.Layout();

        scene.Down({150, 150});
        if (destroy)
            Object::DestroyImmediate(button);
        else
            button->SetActive(false);
        // Far enough to begin a drag if the button were still the target.
        scene.Move({600, 600});
        scene.Up({600, 600});
        EXPECT_EQ(Join(log), "button:down") << destroy;
    }
}

TEST(EventSystem, ProcessRoutesWhatTheHostFed) {
    UiTestScene scene;
    std::vector<std::string> log;
    scene.Box("button", scene.root, {100, 100, 200, 200})->AddComponent<PointerRecorder>(&log);

    // Down and up arrive within one frame, before Process runs, so even a tap that short must give
    // the full down, up and click.
    Input::BeginFrame();
    Input::FeedPointerDown(0, {150, 150});
    Input::FeedPointerUp(0, {150, 150});
    EventSystem::Process(scene.world);
    EXPECT_EQ(Join(log), "button:down button:up button:click");
    // Process has taken the events off the queue; a second call would otherwise deliver the same
    // tap again.
    EXPECT_TRUE(Input::TakePointerEvents().empty());
}

}  // namespace
}  // namespace Engine::Testing
