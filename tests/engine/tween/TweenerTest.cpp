/*
 * Tests the tween components, which sit on an object and are advanced by the world's own update,
 * so no call to Tweens::Install is needed here. A component keeps a factor between 0 and 1, and
 * the object's value follows from it through from, to and the ease. Reaching the end in the Once
 * style disables the component and fires onFinished, and playing it again enables it. The static
 * Begin functions reuse a component already on the object and take the current value as the start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

struct TweenerTest : ::testing::Test {
    World world;
    Object* box = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        Time::Reset();
        box = Object::Create("box");
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            Time::Advance(dt);
            world.Update();
        }
    }
};

TEST_F(TweenerTest, StylesMoveTheFactorAsTheyShould) {
    // A half-second tween seen every 0.15 s: Once stops at the end, Loop starts over,
    // PingPong turns back at each end.
    struct Case {
        // Each step adds 0.15 / 0.5 = 0.3. The fourth would reach 1.2: Once clamps it to 1, Loop
        // keeps the remainder 0.2, and PingPong reflects it to 0.8. PingPong later reflects -0.1
        // to 0.1 at the lower end in the same way.
        TweenStyle style;
        std::vector<float> factors;
        bool enabledAfter;
    } cases[] = {
        {TweenStyle::Once, {0.3f, 0.6f, 0.9f, 1, 1}, false},
        {TweenStyle::Loop, {0.3f, 0.6f, 0.9f, 0.2f, 0.5f}, true},
        {TweenStyle::PingPong, {0.3f, 0.6f, 0.9f, 0.8f, 0.5f, 0.2f, 0.1f, 0.4f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Object* o = Object::Create("o");
        auto* tween = o->AddComponent<TweenScale>();
        tween->style = c.style;
        tween->duration = 0.5f;
        tween->from = {1, 1, 1};
        tween->to = {2, 2, 1};
        for (float expected : c.factors) {
            Frames(1, 0.15f);
            EXPECT_NEAR(tween->TweenFactor(), expected, 1e-4f);
            // Scale runs from 1 to 2, so x is one plus the factor as long as the ease is linear.
            EXPECT_NEAR(o->localScale.x, 1 + expected, 1e-4f) << "linear by default";
        }
        EXPECT_EQ(tween->Enabled(), c.enabledAfter);
        // All cases share one world, so a looping tween would otherwise keep running through the
        // frames of the next case.
        tween->SetEnabled(false);
    }
}

TEST_F(TweenerTest, OnceWaitsItsDelayThenFinishesOnceAndReplaysWhenEnabledAgain) {
    auto* tween = box->AddComponent<TweenPosition>();
    tween->from = {0, 0};
    tween->to = {100, 0};
    tween->duration = 0.5f;
    tween->delay = 0.2f;
    int finished = 0;
    tween->onFinished.AddListener([&] { ++finished; });
    // Two frames of 0.1 s use up the delay exactly. The third is the first to move: 0.1 / 0.5 of
    // 100 is 20.
    Frames(2);
    EXPECT_FLOAT_EQ(tween->TweenFactor(), 0) << "still waiting";
    Frames(1);
    EXPECT_NEAR(box->anchoredPosition.x, 20, 1e-3f);
    Frames(10);
    EXPECT_FLOAT_EQ(box->anchoredPosition.x, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->Enabled());

    // Runs the factor from 1 back to 0 and enables the component again. Six frames are enough for
    // the 0.5 s duration but not for delay plus duration, 0.7 s, so the delay is not waited a
    // second time.
    tween->PlayReverse();
    Frames(6);
    EXPECT_FLOAT_EQ(box->anchoredPosition.x, 0) << "back to from";
    EXPECT_EQ(finished, 2);

    tween->ResetToBeginning();
    tween->PlayForward();
    // Of these 0.4 s the delay takes 0.2, and the other 0.2 of 0.5 gives 40.
    Frames(4);
    EXPECT_NEAR(box->anchoredPosition.x, 40, 1e-3f) << "the delay is waited again after a reset";
}

TEST_F(TweenerTest, TimeScaleStopsOnlyTheTweensThatFollowIt) {
    Time::SetTimeScale(0);
    for (bool ignore : {true, false}) {
        Object* o = Object::Create("o");
        auto* tween = o->AddComponent<TweenScale>();
        tween->ignoreTimeScale = ignore;
        tween->to = {2, 2, 1};
        Frames(5);
        // Only whether the factor moved is compared, so the result doesn't hang on the default
        // duration.
        EXPECT_EQ(tween->TweenFactor() > 0, ignore) << ignore;
    }
    Time::SetTimeScale(1);
}

TEST_F(TweenerTest, BeginReusesTheComponentAndStartsFromWhereTheObjectIs) {
    TweenScale::Begin(box, 0.2f, {0.5f, 0.5f, 1});
    Frames(1);
    EXPECT_NEAR(box->localScale.x, 0.75f, 1e-4f);
    // The new run starts at the current 0.75, not at the earlier start or end, so a press released
    // midway doesn't jump. Half of the way to 1 is 0.875.
    auto* again = TweenScale::Begin(box, 0.2f, {1, 1, 1});  // released halfway
    EXPECT_EQ(box->GetComponents<TweenScale>().size(), 1u);
    Frames(1);
    EXPECT_NEAR(box->localScale.x, 0.875f, 1e-4f);
    Frames(1);
    EXPECT_FLOAT_EQ(box->localScale.x, 1);
    EXPECT_FALSE(again->Enabled());

    // With a zero duration the value is set inside Begin, before a frame runs, and there is no
    // division by the duration to go wrong.
    TweenScale::Begin(box, 0, {3, 3, 1});
    EXPECT_FLOAT_EQ(box->localScale.x, 3) << "no duration: the end at once";
}

TEST_F(TweenerTest, AlphaFadesTheOpacityGroupBeforeTheGraphic) {
    auto* image = box->AddComponent<Image>();
    auto* tween = TweenAlpha::Begin(box, 1, 0);
    tween->ease = Ease::OutBack;  // overshoots below 0
    Frames(10);
    EXPECT_FLOAT_EQ(image->color.a, 0);

    Object* panel = Object::Create("panel");
    auto* panelImage = panel->AddComponent<Image>();
    auto* group = panel->AddComponent<CanvasGroup>();
    // The panel has both an image and a group. The fade goes to the group, and the image's own
    // alpha must stay at 1, or the two would multiply.
    TweenAlpha::Begin(panel, 1, 0.25f);
    Frames(10);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(panelImage->color.a, 1);
}

}  // namespace
