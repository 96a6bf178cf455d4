#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/TestHost.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "ui/widgets/Black.h"
#include "ui/widgets/Shake.h"
#include "ui/widgets/ShowByFunc.h"
#include "ui/widgets/TabBtn.h"
#include "ui/widgets/ToggleTargetAdd.h"
#include "ui/widgets/UIButtonOffset.h"
#include "ui/widgets/UIButtonRotation.h"
#include "ui/widgets/UIButtonScale.h"
#include "ui/widgets/UIFadeIn.h"

namespace EffectsTest {

// A 1080 x 1920 canvas on a headless host, 60 frames a second.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        host = std::make_unique<Engine::TestHost>();
        canvas = Engine::Object::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    Engine::Object* MakeButton(const char* name) {
        Engine::Object* button = Engine::Object::Create(name, canvas);
        button->sizeDelta = {300, 120};
        button->AddComponent<Engine::Image>();
        button->AddComponent<Engine::Button>();
        return button;
    }
    Engine::Vector2 Centre(Engine::Object* o) const {
        Engine::Vector2 corners[4];
        o->GetWorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }

    std::unique_ptr<Engine::TestHost> host;
    Engine::Object* canvas = nullptr;
};

TEST_F(EffectsTest, ButtonsPressInLinearlyAndSpringBackOnRelease) {
    // What each press feedback moves, read as one number; the frame of a press already moves a sixtieth of a second.
    struct Case {
        const char* name;
        std::function<void(Engine::Object*)> add;
        std::function<float(Engine::Object*)> read;
        float rest, halfway, pressed;
        int framesToPress;
    } cases[] = {
        {"scale", [](Engine::Object* o) { o->AddComponent<UI::UIButtonScale>(); },
         [](Engine::Object* o) { return o->localScale.x; }, 1, 0.975f, 0.95f, 6},
        {"offset", [](Engine::Object* o) { o->AddComponent<UI::UIButtonOffset>(); },
         [](Engine::Object* o) { return o->anchoredPosition.y; }, 0, -1, -2, 12},
        {"rotation",
         [](Engine::Object* o) { o->AddComponent<UI::UIButtonRotation>()->pressed = {0, 0, 8}; },
         [](Engine::Object* o) { return o->localRotation; }, 0, 4, 8, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Object* button = MakeButton(c.name);
        c.add(button);
        host->Step();
        Engine::Vector2 at = Centre(button);
        host->Press(at);
        host->Step(c.framesToPress / 2 - 1);
        EXPECT_NEAR(c.read(button), c.halfway, 1e-3f);
        host->Step(c.framesToPress / 2);
        EXPECT_NEAR(c.read(button), c.pressed, 1e-4f);
        host->Step(3);
        EXPECT_NEAR(c.read(button), c.pressed, 1e-4f) << "held, it stays in";
        host->Release(at);
        host->Step(c.framesToPress - 1);
        EXPECT_NEAR(c.read(button), c.rest, 1e-4f) << "back where it started";
        button->SetActive(false);
    }
}

TEST_F(EffectsTest, AButtonHiddenMidPressComesBackUnpressed) {
    Engine::Object* button = MakeButton("Btn");
    button->localScale = {1.2f, 1.2f, 1};  // recorded on start: not always 1
    button->AddComponent<UI::UIButtonScale>();
    host->Step();
    host->Press(Centre(button));
    host->Step(2);
    ASSERT_LT(button->localScale.x, 1.2f);
    button->SetActive(false);
    EXPECT_FLOAT_EQ(button->localScale.x, 1.2f);
    button->SetActive(true);
    host->Step(10);
    EXPECT_FLOAT_EQ(button->localScale.x, 1.2f);
}

TEST_F(EffectsTest, ADisabledButtonDoesNotPressIn) {
    Engine::Object* button = MakeButton("Btn");
    button->AddComponent<UI::UIButtonScale>();
    button->GetComponent<Engine::Button>()->interactable = false;
    host->Step();
    host->Press(Centre(button));
    host->Step(10);
    EXPECT_FLOAT_EQ(button->localScale.x, 1);
}

TEST_F(EffectsTest, FadeInFromBlackOnShowAndOnlyAfterACoveringScreenCloses) {
    Engine::Object* overlay = Engine::Object::Create("Black");
    overlay->AddComponent<Engine::CanvasGroup>();
    overlay->AddComponent<UI::Black>();
    Engine::Object* screen = Engine::Object::Create("Screen", canvas);
    auto* fade = screen->AddComponent<UI::UIFadeIn>();
    host->Step();
    struct Case {
        bool onlyOnResume;
        std::function<void()> hook;
        bool fades;
    } cases[] = {
        {false, [&] { fade->OnUIShow({}); }, true},
        {true, [&] { fade->OnUIShow({}); }, false},
        {true, [&] { fade->OnUIResume(true); }, true},   // a covering screen closed
        {true, [&] { fade->OnUIResume(false); }, false},  // a dialog over it closed
    };
    for (const auto& c : cases) {
        fade->onlyOnResume = c.onlyOnResume;
        c.hook();
        EXPECT_EQ(overlay->ActiveSelf(), c.fades);
        if (c.fades) {
            EXPECT_FLOAT_EQ(overlay->GetComponent<Engine::CanvasGroup>()->alpha, 1);
            host->StepSeconds(UI::UIFadeIn::FADE_SECONDS + 0.05f);
            EXPECT_FALSE(overlay->ActiveSelf());
        }
    }
}

TEST_F(EffectsTest, ATabSwitchesTheOthersOfItsRowOff) {
    Engine::Object* row = Engine::Object::Create("Tabs", canvas);
    std::vector<UI::TabBtn*> tabs;
    std::vector<Engine::Object*> pages;
    std::vector<std::string> events;
    for (const char* name : {"Popular", "New", "Special"}) {
        Engine::Object* tab = Engine::Object::Create(name, row);
        tab->AddComponent<Engine::Toggle>();
        Engine::Object* on = Engine::Object::Create("On", tab);
        Engine::Object* off = Engine::Object::Create("Off", tab);
        pages.push_back(Engine::Object::Create(std::string(name) + "Page", canvas));
        auto* tabBtn = tab->AddComponent<UI::TabBtn>();
        tabBtn->activeNode = on;
        tabBtn->disactiveNode = off;
        tabBtn->contents = {pages.back()};
        tabBtn->customArg = name;
        tabBtn->onActiveChange.AddListener(
            [&events](bool active, const std::string& arg) { events.push_back(arg + (active ? "+" : "-")); });
        tabs.push_back(tabBtn);
    }
    host->Step();
    tabs[0]->SetActive(true);
    tabs[2]->SetActive(true);
    tabs[2]->SetActive(false);  // does nothing
    // The others hear first, then the tab itself.
    EXPECT_EQ(events, (std::vector<std::string>{"New-", "Special-", "Popular+", "Popular-", "New-", "Special+"}));
    for (size_t i = 0; i < tabs.size(); ++i) {
        bool active = i == 2;
        EXPECT_EQ(tabs[i]->isActived, active) << i;
        EXPECT_EQ(pages[i]->ActiveSelf(), active) << i;
        EXPECT_EQ(tabs[i]->activeNode->ActiveSelf(), active) << i;
        EXPECT_EQ(tabs[i]->disactiveNode->ActiveSelf(), !active) << i;
    }
}

TEST_F(EffectsTest, ASwitchShowsItsOnOrItsOffObjects) {
    Engine::Object* toggleObject = Engine::Object::Create("Switch", canvas);
    auto* toggle = toggleObject->AddComponent<Engine::Toggle>();
    Engine::Object* onLabel = Engine::Object::Create("On", toggleObject);
    Engine::Object* offLabel = Engine::Object::Create("Off", toggleObject);
    auto* view = toggleObject->AddComponent<UI::ToggleTargetAdd>();
    view->ToggleON = {onLabel};
    view->ToggleOff = {offLabel};
    host->Step();
    EXPECT_FALSE(onLabel->ActiveSelf()) << "refreshed on the first frame";
    EXPECT_TRUE(offLabel->ActiveSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(onLabel->ActiveSelf());
    EXPECT_FALSE(offLabel->ActiveSelf());
}

// Answers "IsOpen" with a set value and nothing else.
class Answerer : public Engine::Component, public UI::IBoolFunctions {
public:
    bool open = false;
    std::optional<bool> CallBoolFunction(std::string_view name) const override {
        if (name == "IsOpen") return open;
        return std::nullopt;
    }
};

TEST_F(EffectsTest, ShowByFuncShowsByTheAnswerOfItsTarget) {
    struct Case {
        bool answer, show;
        const char* func;
        bool targetsGiven;
        bool visible;
    } cases[] = {
        {true, true, "IsOpen", true, true},
        {false, true, "IsOpen", true, false},
        {true, false, "IsOpen", true, false},
        {false, false, "IsOpen", false, true},   // no targets: its own object
        {false, true, "IsShut", true, true},     // not a question it answers: left alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.func);
        Engine::Object* owner = Engine::Object::Create("Owner", canvas);
        owner->SetActive(false);
        auto* answerer = owner->AddComponent<Answerer>();
        answerer->open = c.answer;
        Engine::Object* target = Engine::Object::Create("Target", canvas);
        Engine::Object* holder = Engine::Object::Create("Holder", owner);
        auto* show = holder->AddComponent<UI::ShowByFunc>();
        show->InvokeTarget = answerer;
        show->FuncName = c.func;
        show->Show = c.show;
        if (c.targetsGiven) show->Targets = {target};
        owner->SetActive(true);
        EXPECT_EQ((c.targetsGiven ? target : holder)->ActiveSelf(), c.visible);
    }
}

TEST_F(EffectsTest, AShakeWaitsItsStartThenPlaysEveryPeriodWhileShownAndComesBackUpright) {
    Engine::Object* badge = Engine::Object::Create("Badge", canvas);
    badge->SetActive(false);
    auto* player = badge->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    auto* shake = badge->AddComponent<UI::Shake>();
    shake->startTime = 1;
    shake->durationTime = 3;
    shake->clip = Engine::AnimationClip::Parse(
        R"({"name": "Wobble", "length": 0.5, "tracks": [
              {"path": "", "property": "rotation", "keys": [[0, [0]], [0.25, [12]], [0.5, [0]]]}]})");
    badge->SetActive(true);

    // Seconds since shown, and whether the wobble plays then.
    struct Beat {
        float at;
        bool playing;
    } beats[] = {{0.9f, false}, {1.1f, true}, {1.7f, false}, {4.1f, true}, {4.7f, false}, {7.1f, true}};
    float now = 0;
    for (auto [at, playing] : beats) {
        host->StepSeconds(at - now);
        now = at;
        EXPECT_EQ(player->IsPlaying("Wobble"), playing) << at << " s";
    }

    // Hidden mid-wobble: it comes back upright and waits its start again.
    EXPECT_NE(badge->localRotation, 0);
    badge->SetActive(false);
    host->Step();
    badge->SetActive(true);
    EXPECT_EQ(badge->localRotation, 0);
    host->StepSeconds(0.9f);
    EXPECT_FALSE(player->IsPlaying("Wobble"));
    host->StepSeconds(0.2f);
    EXPECT_TRUE(player->IsPlaying("Wobble"));
}

}  // namespace EffectsTest
