#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Routines.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace Engine::Testing {
namespace {

std::vector<std::string> g_gone;

struct First {
    ~First() { g_gone.push_back("first"); }
    int value = 1;
};
// Asks for First while it is made, and for a state of its own while it goes.
struct Second {
    struct Late {
        ~Late() { g_gone.push_back("late"); }
    };
    Second() { Context::Current().Get<First>().value = 2; }
    ~Second() {
        Context::Current().Get<Late>();
        g_gone.push_back("second");
    }
};

TEST(Context, StatesAreMadeOnFirstUseAndGoLastMadeFirst) {
    g_gone.clear();
    Context& outside = Context::Current();
    outside.Get<First>().value = 7;
    {
        Context run;
        EXPECT_EQ(&Context::Current(), &run);
        EXPECT_EQ(run.Get<First>().value, 1) << "a run starts with its own";
        run.Get<Second>();
        EXPECT_EQ(run.Get<First>().value, 2);
        EXPECT_EQ(&run.Get<First>(), &run.Get<First>());
        {
            Context inner;
            EXPECT_EQ(inner.Get<First>().value, 1);
        }
        EXPECT_EQ(&Context::Current(), &run);
        g_gone.clear();
    }
    EXPECT_EQ(g_gone, (std::vector<std::string>{"second", "late", "first"}));
    EXPECT_EQ(&Context::Current(), &outside);
    EXPECT_EQ(outside.Get<First>().value, 7);

    // Ended out of order: the newest still living is current, and a context that goes works
    // on its own states as it goes.
    auto older = std::make_unique<Context>();
    older->Get<Second>();
    auto newer = std::make_unique<Context>();
    g_gone.clear();
    older.reset();
    EXPECT_EQ(g_gone, (std::vector<std::string>{"second", "late", "first"})) << "what it made as it went went with it";
    EXPECT_EQ(&Context::Current(), newer.get());
    newer->MakeCurrent();
    newer.reset();
    EXPECT_EQ(&Context::Current(), &outside);
}

template <int N>
struct Numbered {
    int value = N;
};

template <int... N>
int MakeEach(Context& run, std::integer_sequence<int, N...>) {
    return (run.Get<Numbered<N>>().value + ...);
}

// Other threads ask for a state (as they do for the diamond listeners or the run's random
// source) while this thread makes many new ones: nothing they hold moves, and two threads that
// ask first for one state get the same one.
TEST(Context, StatesAskedForOnOtherThreadsStayPutWhileOthersAreMade) {
    Context run;
    struct Shared {
        std::atomic<int> asked{0};
    };
    std::atomic<bool> done{false};
    std::atomic<Shared*> seen[2] = {nullptr, nullptr};
    auto ask = [&](int i) {
        while (!done) {
            Shared& shared = run.Get<Shared>();
            ++shared.asked;
            Shared* expected = nullptr;
            if (!seen[i].compare_exchange_strong(expected, &shared)) {
                EXPECT_EQ(expected, &shared);
            }
        }
    };
    std::thread first(ask, 0), second(ask, 1);
    const int made = MakeEach(run, std::make_integer_sequence<int, 200>{});
    while (!seen[0] || !seen[1] || run.Get<Shared>().asked < 100) std::this_thread::yield();
    done = true;
    first.join();
    second.join();
    EXPECT_EQ(made, 199 * 200 / 2);
    EXPECT_EQ(seen[0].load(), &run.Get<Shared>());
    EXPECT_EQ(seen[1].load(), &run.Get<Shared>());
}

struct Spinner : Component {};

// A restart in one process: whatever the first run left, the second starts as a new process would.
TEST(Context, ASecondAppStartsClean) {
    AppSettings settings;
    settings.backend = AppBackend::Headless;
    settings.fixedStep = 1.0f / 60;
    settings.audio = false;
    {
        App first(settings);
        PlayerPrefs::Use(std::make_shared<MemoryPreferenceStore>());
        PlayerPrefs::SetInt("level", 9);
        Device::SetScreenSize(640, 480);
        Device::SimulateNotch(40, 20);
        Time::SetTimeScale(0.5f);
        Object* object = Object::Create("Spinner");
        auto* owner = object->AddComponent<Spinner>();
        Routines::Start(owner, [](Spinner*) -> Routine { co_await NextFrame(); }(owner));
        Tweens::Size(object, {10, 10}, 5);
        first.Step(1.0f / 60);
        Input::FeedPointerDown(0, {5, 5});
        Input::FeedKeyDown(Key::F1);
        Resources::SetLoader([](std::type_index, const std::string&) { return std::shared_ptr<void>(); });
        ASSERT_EQ(Time::FrameCount(), 1);
    }
    App second(settings);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Tweens::Count(), 0);
    EXPECT_EQ(Routines::Count(), 0u);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::F1));
    EXPECT_EQ(Device::ScreenWidth(), 1080) << "the new app's screen";
    EXPECT_EQ(Device::SafeArea().height, 1920);
    EXPECT_FALSE(PlayerPrefs::HasKey("level")) << "no store is carried over";
    EXPECT_EQ(Resources::CachedCount(), 0u);
    EXPECT_EQ(second.GetWorld().RootCount(), 0u);
}

}  // namespace
}  // namespace Engine::Testing
