/*
 * Checks tweens and animation clips that change colour, alpha and fill on UI components. A table
 * describes each tween by functions that start it, read its value and name the component it
 * belongs to, and two tests run the whole table through completion, killing and destruction. The
 * functions take the fixture as an argument and look up its components when called, which lets one
 * static table serve the fresh objects built for each case. A last test plays a clip over the same
 * panel and checks which component each track reaches.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

using namespace Engine;

namespace {

struct UiTweenTest : ::testing::Test {
    World world;
    Object* panel = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
    CanvasGroup* group = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        Time::Reset();
        Tweens::KillAll();
        Tweens::Install(world);
        UiComponents::Register();
        panel = Object::Create("panel");
        group = panel->AddComponent<CanvasGroup>();
        // The child names matter: the clip test addresses its tracks by the paths "Image" and
        // "Label". The group sits on the panel itself, above both graphics.
        image = Object::Create("Image", panel)->AddComponent<Image>();
        label = Object::Create("Label", panel)->AddComponent<Text>();
    }
    void TearDown() override { Tweens::KillAll(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Time::Advance(0.1f);
            world.Update();
        }
    }
};

// Each UI tween: the value half way, at the end, and the component it dies with.
struct UiCase {
    const char* what;
    // Returns the running tween so that the test can still chain an ease and a completion callback
    // onto it.
    std::function<Tween(UiTweenTest&)> start;
    std::function<float(UiTweenTest&)> read;
    float half, end;
    // The component's own address, not its object's, is the key for Tweens::Kill and the thing
    // whose death must end the tween.
    std::function<Component*(UiTweenTest&)> target;
};

// The values read all start at 1, so under linear easing the half value is the mean of 1 and the
// end: a fade to 0.2 reads 0.6 half way.
const UiCase UI_CASES[] = {
    {"image colour", [](UiTweenTest& t) { return Tweens::ColorTo(t.image, {0, 0, 1, 0.5f}, 1.0f); },
     [](UiTweenTest& t) { return t.image->color.r; }, 0.5f, 0, [](UiTweenTest& t) -> Component* { return t.image; }},
    {"text colour", [](UiTweenTest& t) { return Tweens::ColorTo(t.label, {1, 0, 0, 1}, 1.0f); },
     [](UiTweenTest& t) { return t.label->color.g; }, 0.5f, 0, [](UiTweenTest& t) -> Component* { return t.label; }},
    {"image alpha", [](UiTweenTest& t) { return Tweens::Fade(t.image, 0, 1.0f); },
     [](UiTweenTest& t) { return t.image->color.a; }, 0.5f, 0, [](UiTweenTest& t) -> Component* { return t.image; }},
    {"text alpha", [](UiTweenTest& t) { return Tweens::Fade(t.label, 0.2f, 1.0f); },
     [](UiTweenTest& t) { return t.label->color.a; }, 0.6f, 0.2f, [](UiTweenTest& t) -> Component* { return t.label; }},
    {"group alpha", [](UiTweenTest& t) { return Tweens::Fade(t.group, 0, 1.0f); },
     [](UiTweenTest& t) { return t.group->alpha; }, 0.5f, 0, [](UiTweenTest& t) -> Component* { return t.group; }},
    {"fill amount", [](UiTweenTest& t) { return Tweens::Fill(t.image, 0.2f, 1.0f); },
     [](UiTweenTest& t) { return t.image->fillAmount; }, 0.6f, 0.2f, [](UiTweenTest& t) -> Component* { return t.image; }},
};

TEST_F(UiTweenTest, ReachTheirEndAndCompleteOnce) {
    for (const auto& c : UI_CASES) {
        // Called by hand on top of the framework's own call, because each row needs components at
        // their default values. TearDown and world.Clear close the row, and the next SetUp points
        // the fixture's members at new objects.
        SetUp();
        int completions = 0;
        c.start(*this).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Frames(5);
        EXPECT_NEAR(c.read(*this), c.half, 1e-4f) << c.what;
        // Eleven frames in all, one more than the second needs, so rounding in the summed steps
        // can't leave the tween short of its end. The extra frame also shows that completion isn't
        // reported twice.
        Frames(6);
        EXPECT_NEAR(c.read(*this), c.end, 1e-4f) << c.what;
        EXPECT_EQ(completions, 1) << c.what;
        EXPECT_EQ(Tweens::Count(), 0) << c.what;
        TearDown();
        world.Clear();
    }
}

TEST_F(UiTweenTest, KilledByTheirComponentOrWithIt) {
    for (const auto& c : UI_CASES) {
        SetUp();
        int completions = 0;
        c.start(*this).OnComplete([&] { ++completions; });
        Frames(2);
        // Killing by component finds one tween though none was named, jumps the value to its end
        // and fires the callback, all without another frame.
        EXPECT_EQ(Tweens::Kill(c.target(*this), true), 1) << c.what;
        EXPECT_NEAR(c.read(*this), c.end, 1e-4f) << c.what << ": killed with completion jumps to the end";
        EXPECT_EQ(completions, 1) << c.what;

        // The value already stands at its end from the first half, so this run is judged by the
        // callback count and the tween count alone.
        c.start(*this).OnComplete([&] { ++completions; });
        Frames(2);
        Object::Destroy(c.target(*this));  // the component goes, its object stays
        // Twelve frames outlast the tween's one second, so a survivor would have completed and
        // raised the count.
        Frames(12);  // a tween touching a dead component would crash under the sanitizers
        EXPECT_EQ(completions, 1) << c.what;
        EXPECT_EQ(Tweens::Count(), 0) << c.what;
        TearDown();
        world.Clear();
    }
}

TEST_F(UiTweenTest, ClipsAnimateAlphaColourAndFill) {
    auto* animation = panel->AddComponent<Animation>();
    // An empty path means the object that carries the Animation, and other paths name its
    // children. The fill track aims past 1 on purpose, and the label gets alpha and colour from
    // separate tracks to show that they don't overwrite each other.
    animation->AddClip(AnimationClip::Parse(R"({"name": "Show", "tracks": [
        {"path": "", "property": "alpha", "keys": [[0, 0], [1, 1]]},
        {"path": "Label", "property": "alpha", "keys": [[0, 1], [1, 0]]},
        {"path": "Label", "property": "color", "keys": [[0, [1, 1, 1]], [1, [0, 0.5, 1]]]},
        {"path": "Image", "property": "fill", "keys": [[0, 0], [1, 1.5]]}]})"));
    ASSERT_TRUE(animation->Play("Show"));
    Frames(5);
    // Half way through the one-second clip, each value is the mean of its two keys: green lies
    // between 1 and 0.5 at 0.75, and fill between 0 and 1.5 at 0.75, still below its limit.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f) << "an opacity group takes alpha before a graphic";
    EXPECT_NEAR(label->color.g, 0.75f, 1e-4f);
    EXPECT_NEAR(label->color.a, 0.5f, 1e-4f) << "three channels keep the alpha another track sets";
    EXPECT_NEAR(image->fillAmount, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(image->color.a, 1) << "the graphic under the group is left alone";
    // Runs to 1.5 s, past the last keys, so the values checked below are the ones held after the
    // end.
    Frames(10);
    EXPECT_FLOAT_EQ(image->fillAmount, 1) << "fill stays within 0..1";
    EXPECT_NEAR(label->color.b, 1, 1e-4f);
}

}  // namespace
