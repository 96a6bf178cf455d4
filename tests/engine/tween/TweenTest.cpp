/*
 * Drives tweens and sequences through simulated frames and compares object values with what the
 * easing curves predict. Each frame advances Time and then updates the world, into which Tweens
 * was installed during setup. The tween list is global, so the fixture empties it before and after
 * each test. Besides plain easing, the tests cover sequence timing, yoyo loops, killing, time
 * scale and jumps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

struct TweenTest : ::testing::Test {
    World world;
    Object* box = nullptr;
    void SetUp() override {
        // Object::Create takes no world argument, so the current world has to be chosen before the
        // box is made.
        world.MakeCurrent();
        Time::Reset();
        Tweens::KillAll();
        Tweens::Install(world);
        box = Object::Create("box");
    }
    // Completion callbacks capture test locals by reference, so a tween left running must not
    // reach the next test's frames.
    void TearDown() override { Tweens::KillAll(); }
    // Time moves first so that the update sees this frame's delta. With the default step, ten
    // frames make one second.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            Time::Advance(dt);
            world.Update();
        }
    }
};

TEST_F(TweenTest, EasesFromTheValueAtStartToTheEnd) {
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad 0.5 * 0.5 = 0.25, each times the
    // distance of 100.
    struct Case { Ease ease; float atHalf; } cases[] = {
        {Ease::Linear, 50}, {Ease::OutQuad, 75}, {Ease::InQuad, 25}, {Ease::InOutQuad, 50}};
    for (auto [ease, atHalf] : cases) {
        box->anchoredPosition = {0, 0};
        bool done = false;
        Tweens::AnchorPos(box, {100, 0}, 1.0f).SetEase(ease).OnComplete([&] { done = true; });
        Frames(5);
        EXPECT_NEAR(box->anchoredPosition.x, atHalf, 0.01) << static_cast<int>(ease);
        Frames(5);
        EXPECT_FLOAT_EQ(box->anchoredPosition.x, 100);
        EXPECT_TRUE(done);
    }
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, SequencesAppendJoinWaitAndCall) {
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence();
    // Join starts the rotation together with the scale at 0 s, and the longer part sets the length
    // of the step. The first callback is therefore due at 0.4 s, not 0.2 s, and the interval puts
    // the second one at 0.7 s, where the sequence also completes.
    s.Append(Tweens::Scale(box, 2.0f, 0.2f).SetEase(Ease::Linear))
        .Join(Tweens::Rotate(box, 90, 0.4f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("joined done"); })
        .AppendInterval(0.3f)
        .AppendCallback([&] { log.push_back("after interval"); });
    s.OnComplete([&] { log.push_back("complete"); });
    Frames(2);  // 0.2 s
    EXPECT_FLOAT_EQ(box->localScale.x, 2);
    // Half of the 0.4 s rotation has passed, hence 45 of 90 degrees.
    EXPECT_NEAR(box->localRotation, 45, 0.01);
    EXPECT_TRUE(log.empty());
    Frames(2);  // 0.4 s: both parts done
    EXPECT_EQ(log, (std::vector<std::string>{"joined done"}));
    Frames(3);  // 0.7 s
    EXPECT_EQ(log, (std::vector<std::string>{"joined done", "after interval", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, YoyoLoopsComeBack) {
    box->localRotation = 0;
    Tweens::Rotate(box, 10, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(5);
    EXPECT_NEAR(box->localRotation, 10, 0.01);
    // At 0.8 s the second loop is 0.3 s into its 0.5 s way back: 10 * (1 - 0.6) = 4.
    Frames(3);
    EXPECT_NEAR(box->localRotation, 4, 0.01);
    Frames(2);
    EXPECT_NEAR(box->localRotation, 0, 0.01);
}

TEST_F(TweenTest, KilledByTargetOrWithIt) {
    int completions = 0;
    Tweens::Scale(box, 3.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(1);
    // The second argument asks for completion: the scale jumps to its end value and the callback
    // fires before the call returns. The result counts the tweens killed.
    EXPECT_EQ(Tweens::Kill(box, true), 1);
    EXPECT_FLOAT_EQ(box->localScale.x, 3);
    EXPECT_EQ(completions, 1);

    Tweens::Scale(box, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    // Without completion the tween just goes. No frame has run since it began, so the scale is
    // still 3, and twelve frames outlast its one second without a callback.
    Tweens::Kill(box);
    Frames(12);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(box->localScale.x, 3);

    auto* other = Object::Create("other");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Move(other, {50, 50}, 1.0f)).OnComplete([&] { ++completions; });
    Object::Destroy(other);
    Frames(12);  // a destroyed target ends its tweens and sequences quietly
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhenTimeStands) {
    Time::SetTimeScale(0);
    Tweens::Scale(box, 2.0f, 0.5f);
    // SetUpdate(true) makes this tween follow unscaled time, while the scale tween above sees no
    // time pass.
    Tweens::Rotate(box, 90, 0.5f).SetUpdate(true);
    Frames(6);
    EXPECT_FLOAT_EQ(box->localScale.x, 1);
    EXPECT_FLOAT_EQ(box->localRotation, 90);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, JumpArcsAndLands) {
    box->SetPosition({0, 0});
    // One jump of height 10: the arc adds its full height at half time and nothing at the end,
    // while x moves evenly.
    Tweens::Jump(box, {100, 0}, 10, 1, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(box->Position().x, 50, 0.01);
    EXPECT_NEAR(box->Position().y, 10, 0.01);
    Frames(5);
    EXPECT_NEAR(box->Position().x, 100, 0.01);
    EXPECT_NEAR(box->Position().y, 0, 0.01);
}

}  // namespace
