/*
 * Plays small JSON clips on a two-object tree and checks the values after fixed steps of 0.1
 * seconds. Animation changes only when Frames advances the time and updates the world, so the
 * expected numbers follow directly from the keys.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

// An empty path means the object that carries the animation. The last two tracks name a child and
// a property that do not exist; they must not disturb the first two.
constexpr const char* POP = R"({"name": "Pop", "tracks": [
    {"path": "Text", "property": "scale", "keys": [[0, [1, 1]], [0.2, [1.4, 1.4]], [0.4, [1, 1]]]},
    {"path": "", "property": "rotation", "keys": [[0, 0], [0.4, 40]]},
    {"path": "Missing", "property": "scale", "keys": [[0, 2]]},
    {"path": "", "property": "unknown", "keys": [[0, 1]]}]})";

struct AnimationTest : ::testing::Test {
    World world;
    Object* banner = nullptr;
    Object* text = nullptr;
    Animation* animation = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        // Time is global and would otherwise carry over from the test before.
        Time::Reset();
        banner = Object::Create("banner");
        text = Object::Create("Text", banner);
        animation = banner->AddComponent<Animation>();
        animation->AddClip(AnimationClip::Parse(POP));
        // The length reaches past the last key at 0.1, which gives the hidden half of the blink
        // its time.
        auto blink = AnimationClip::Parse(R"({"name": "Blink", "loop": true, "length": 0.2,
            "tracks": [{"property": "active", "path": "Text", "keys": [[0, 1], [0.1, 0]]}]})");
        animation->AddClip(blink);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time moves first, so the update already sees the new step.
            Time::Advance(0.1f);
            world.Update();
        }
    }
};

TEST_F(AnimationTest, PlaysKeyframesToTheEndThenStops) {
    // The clip gives no length, so it comes from the last key.
    EXPECT_FLOAT_EQ(animation->GetClip("Pop")->length, 0.4f);
    ASSERT_TRUE(animation->Play("Pop"));
    EXPECT_TRUE(animation->IsPlaying("Pop"));
    Frames(1);
    // Halfway from 1 to 1.4 is 1.2, and a quarter of the way to 40 is 10.
    EXPECT_NEAR(text->localScale.x, 1.2, 1e-4);
    EXPECT_NEAR(banner->localRotation, 10, 1e-4);
    Frames(1);
    EXPECT_NEAR(text->localScale.y, 1.4, 1e-4);
    Frames(2);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_NEAR(text->localScale.x, 1, 1e-4);
    EXPECT_NEAR(banner->localRotation, 40, 1e-4);
    // Rewinding applies the first keys even though the clip has ended.
    animation->Rewind();
    EXPECT_NEAR(banner->localRotation, 0, 1e-4);
}

TEST_F(AnimationTest, StopHoldsLoopsRepeatUnknownClipsRefused) {
    animation->Play("Pop");
    Frames(1);
    animation->Stop();
    Frames(2);
    EXPECT_NEAR(banner->localRotation, 10, 1e-4);

    animation->Play("Blink");
    Frames(1);
    EXPECT_FALSE(text->ActiveSelf());
    // At 0.2 the loop wraps to its start, where the text is active again.
    Frames(1);
    EXPECT_TRUE(text->ActiveSelf());
    Frames(3);
    EXPECT_TRUE(animation->IsPlaying("Blink"));

    Log::SetQuiet(true);
    EXPECT_FALSE(animation->Play("Nope"));
    Log::SetQuiet(false);
}

TEST_F(AnimationTest, DefaultClipPlaysOnEnable) {
    animation->defaultClip = "Pop";
    // The component was added while its object was active and without a default clip, so it has to
    // be enabled afresh.
    banner->SetActive(false);
    banner->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("Pop"));
}

}  // namespace
