/*
 * Runs coroutines on a real World with a hand-driven clock. Start runs a routine up to its first
 * wait; after that Frame advances Time and updates the world, which resumes whatever is due. Tests
 * note progress in strings or counters and check it between frames, so the results do not depend
 * on real time.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/Routines.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

struct Host : Component {};

struct RoutineTest : ::testing::Test {
    World world;
    Host* host = nullptr;
    std::vector<std::string> steps;

    void SetUp() override {
        // Comes first because Object::Create below needs a current world to put the object in.
        world.MakeCurrent();
        Time::Reset();
        Routines::Clear();
        Routines::Install(world);
        host = Object::Create("host")->AddComponent<Host>();
    }
    // Waiting routines refer to this fixture, so they are dropped before its members are
    // destroyed.
    void TearDown() override { Routines::Clear(); }
    void Frame(float dt = 0.1f) {
        // The clock moves before the update, so a wait that ends at this frame's time is resumed
        // in this frame.
        Time::Advance(dt);
        world.Update();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    Routine Child() {
        steps.push_back("child start");
        co_await Wait(0.2f);
        steps.push_back("child end");
    }
    Routine Parent() {
        steps.push_back("parent start");
        // The parent stays suspended until the child has run to its end.
        co_await Child();
        steps.push_back("parent after child");
        co_await NextFrame();
        steps.push_back("parent end");
    }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenFollowsTheClock) {
    Routines::Start(host, Parent());
    EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start"}));
    Frame();  // t = 0.1
    EXPECT_EQ(steps.size(), 2u);
    Frame();  // t = 0.2: the child ends and the parent goes on in the same frame
    EXPECT_EQ(steps.back(), "parent after child");
    Frame();
    EXPECT_EQ(steps.back(), "parent end");
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
    int scaled = 0, real = 0;
    // The captures live in the lambda object and not in the coroutine, so it is kept in a named
    // variable that outlasts the frames.
    auto waitScaled = [&]() -> Routine { co_await Wait(1.0f); ++scaled; };
    auto waitReal = [&]() -> Routine { co_await WaitRealtime(1.0f); ++real; };
    Routines::Start(host, waitScaled());
    Routines::Start(host, waitReal());
    Time::SetTimeScale(0.5f);
    Frames(10);  // 1 s real, 0.5 s scaled
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    // Scaled time goes from 0.5 to 1.0 s here, which is when the scaled wait ends.
    Frames(10);
    EXPECT_EQ(scaled, 1);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool open = false, passed = false;
    auto gate = [&]() -> Routine { co_await WaitUntil([&] { return open; }); passed = true; };
    Routines::Start(host, gate());
    Frames(3);
    EXPECT_FALSE(passed);
    open = true;
    Frame();
    EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, CancelledByStopDeactivationAndDestruction) {
    int ticks = 0;
    // Never finishes by itself, so when it stops ticking the cancellation did it.
    auto forever = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    struct Case { const char* how; } cases[] = {{"stop"}, {"deactivate"}, {"destroy"}};
    for (auto [how] : cases) {
        auto* owner = Object::Create(how)->AddComponent<Host>();
        RoutineId id = Routines::Start(owner, forever());
        Frame();
        std::string h = how;
        if (h == "stop") Routines::Stop(id);
        if (h == "deactivate") owner->GetObject()->SetActive(false);
        if (h == "destroy") Object::Destroy(owner->GetObject());
        // Read after the cancellation, so even one more tick in the next frames is caught.
        int before = ticks;
        Frames(3);
        EXPECT_EQ(ticks, before) << how;
        EXPECT_FALSE(Routines::IsRunning(id)) << how;
    }
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    LogCapture log;
    Log::SetQuiet(true);
    auto bad = []() -> Routine {
        // Moves the throw out of Start and into the first frame's update.
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    bool other = false;
    // Due in the second frame, after the other routine has already thrown in the first.
    auto good = [&]() -> Routine { co_await Wait(0.15f); other = true; };
    Routines::Start(host, bad());
    Routines::Start(host, good());
    Frames(3);
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains("Routine failed: boom"));
    EXPECT_TRUE(other);
}

}  // namespace
