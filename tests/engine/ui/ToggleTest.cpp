/*
 * Checks that a toggle group keeps its rule about how many toggles are on, in which order it
 * notifies, and that a button clicks only when nothing blocks it. TabScene logs each change
 * together with the state of the tabs at that moment, so one string comparison covers both order
 * and state. The scenes are laid out before they are tapped, and a frame has to run before the
 * group picks its first toggle.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTestScene.h"

namespace Engine::Testing {
namespace {

struct TabScene : UiTestScene {
    std::vector<std::string> log;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> tabs;
    // The image each toggle shows while it is on; tests read its enabled flag.
    std::vector<Image*> marks;

    explicit TabScene(bool allowSwitchOff) {
        group = root->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < 3; ++i) {
            Object* o = Box("tab" + std::to_string(i), root, {i * 300.0f, 0, 200, 100});
            auto* toggle = o->AddComponent<Toggle>();
            marks.push_back(Box("mark", o, {0, 0, 20, 20})->GetComponent<Image>());
            toggle->graphic = marks.back();
            toggle->SetGroup(group);
            toggle->onValueChanged.AddListener([this, i](bool on) {
                // Record what the others look like at that moment too.
                std::string states;
                // One digit per tab in index order, so "tab2:on@001" means that tab 2 reported on
                // while it alone was on.
                for (auto* t : tabs) states += t->IsOn() ? '1' : '0';
                log.push_back("tab" + std::to_string(i) + (on ? ":on@" : ":off@") + states);
            });
            tabs.push_back(toggle);
        }
        Layout();
    }
    void Tap(int i) {
        // Tabs are 200 x 100 and start 300 apart, so this is the centre of tab i: x is 700 for tab
        // 2.
        Down({i * 300.0f + 100, 50});
        Up({i * 300.0f + 100, 50});
    }
};

TEST(ToggleGroup, TurnsThePreviousOffBeforeTheNewOneOn) {
    TabScene scene(false);
    scene.Frames(1);  // the group's start turns the first one on
    EXPECT_EQ(Join(scene.log), "tab0:on@100");
    EXPECT_TRUE(scene.marks[0]->Enabled());
    EXPECT_FALSE(scene.marks[1]->Enabled());

    // The cases go on from one another, starting with tab 0 on. In the first, tab 0 reports off at
    // 000, when no tab is on, and tab 2 follows at 001.
    struct Case {
        int tap;
        const char* expected;
    } cases[] = {
        {2, "tab0:off@000 tab2:on@001"},
        {2, ""},  // the one on stays on: no group without one
        {1, "tab2:off@000 tab1:on@010"},
    };
    for (auto& c : cases) {
        scene.log.clear();
        scene.Tap(c.tap);
        EXPECT_EQ(Join(scene.log), c.expected) << c.tap;
    }
    EXPECT_EQ(scene.group->ActiveToggles(), std::vector<Toggle*>{scene.tabs[1]});
    EXPECT_TRUE(scene.marks[1]->Enabled());
    EXPECT_FALSE(scene.marks[2]->Enabled());
}

TEST(ToggleGroup, WithSwitchOffTheLastOneMayTurnOff) {
    TabScene scene(true);
    scene.Frames(1);
    EXPECT_FALSE(scene.group->AnyTogglesOn());
    scene.Tap(1);
    scene.Tap(1);
    EXPECT_EQ(Join(scene.log), "tab1:on@010 tab1:off@000");
    // Turning tab 0 on silently must not hide it from the group: once tab 2 comes on, tab 2 is the
    // one active toggle left.
    scene.tabs[0]->SetIsOnWithoutNotify(true);
    scene.tabs[2]->SetIsOn(true);
    EXPECT_EQ(scene.group->ActiveToggles(), std::vector<Toggle*>{scene.tabs[2]});
}

TEST(Button, ClicksOnlyWhileInteractable) {
    struct Case {
        const char* what;
        bool interactable;
        bool groupInteractable;
        bool enabled;
        // Expected clicks from one press and release; zero also stands for "must not react" in the
        // state checks below.
        int clicks;
    } cases[] = {
        {"plain", true, true, true, 1},
        {"not interactable", false, true, true, 0},
        {"group not interactable", true, false, true, 0},
        {"disabled component", true, true, false, 0},
    };
    for (auto& c : cases) {
        UiTestScene scene;
        Object* panel = scene.Box("panel", scene.root, {0, 0, 1080, 1920}, false);
        // The flag sits on the parent panel, so the third case shows that it reaches a button
        // further down.
        panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        Object* o = scene.Box("button", panel, {100, 100, 200, 100});
        auto* button = o->AddComponent<Button>();
        button->interactable = c.interactable;
        button->SetEnabled(c.enabled);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        scene.Layout();
        scene.Down({150, 150});
        if (c.clicks) {
            EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed) << c.what;
        }
        scene.Up({150, 150});
        EXPECT_EQ(clicks, c.clicks) << c.what;
        scene.Frames(1);
        // With the component disabled the state is not compared, just the missing click. Otherwise
        // Disabled must go together with zero clicks.
        if (c.enabled) {
            EXPECT_EQ(button->CurrentState() == Selectable::State::Disabled, c.clicks == 0) << c.what;
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
