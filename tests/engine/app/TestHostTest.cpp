/*
 * Checks the test harness itself: fixed 1/60 s frames on a fake clock, a private data folder,
 * input that reaches components, and records of sounds, links, shares and logs. A probe component
 * notes what each frame sees, and tests compare its notes with the calls made on the host. The
 * last two tests run whole apps from settings instead and look at exit codes, frame counts, the
 * screenshot and pacing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/app/App.h"
#include "engine/app/TestHost.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Engine {
namespace {

// Notes what the frame looked like from inside a component.
struct Probe : Component {
    int updates = 0;
    std::vector<float> deltas;
    std::vector<Vector2> downs, ups;
    std::vector<Key> keys;
    // Button and key edges hold for one frame, so each list grows by one per press or release, and
    // its size shows a lost or repeated event.
    void Update() override {
        ++updates;
        deltas.push_back(Time::DeltaTime());
        if (Input::GetMouseButtonDown(0)) downs.push_back(Input::MousePosition());
        if (Input::GetMouseButtonUp(0)) ups.push_back(Input::MousePosition());
        if (Input::GetKeyDown(Key::F1)) keys.push_back(Key::F1);
    }
};

TEST(TestHost, StepsFixedFramesOnAFakeClockWithAPrivateDataFolder) {
    std::string data;
    {
        TestHost host;
        data = host.DataPath();
        EXPECT_TRUE(std::filesystem::is_directory(data));
        EXPECT_EQ(Device::ScreenWidth(), 1080);
        EXPECT_EQ(Device::ScreenHeight(), 1920);
        auto* probe = Object::Create("Probe")->AddComponent<Probe>();
        std::int64_t start = Clock::UnixMilliseconds();
        host.Step(3);
        EXPECT_EQ(probe->updates, 3);
        for (float d : probe->deltas) EXPECT_FLOAT_EQ(d, 1.0f / 60);
        // The fake clock moves exactly with the frames, so equality holds: 3/60 s is 50 ms.
        // Cutting each 16.67 ms frame to whole milliseconds would give 48.
        EXPECT_EQ(Clock::UnixMilliseconds() - start, 50) << "three frames of 1/60 s";
        host.StepSeconds(0.5f);
        EXPECT_EQ(probe->updates, 33);
        PlayerPrefs::SetInt("k", 4);
        EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
    }
    EXPECT_FALSE(std::filesystem::exists(data));
    // A second host starts clean.
    TestHost again;
    // Preferences are reached through static calls, so a value left over from the first host would
    // show up here.
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(again.GetWorld().RootCount(), 0u);
}

TEST(TestHost, PressesReleasesAndKeysArriveInTheFrameTheyAreFor) {
    TestHost host;
    auto* probe = Object::Create("Probe")->AddComponent<Probe>();
    host.Drag({100, 200}, {300, 200}, 4);
    ASSERT_EQ(probe->downs.size(), 1u);
    EXPECT_EQ(probe->downs[0], Vector2(100, 200));
    ASSERT_EQ(probe->ups.size(), 1u);
    EXPECT_EQ(probe->ups[0], Vector2(300, 200));
    EXPECT_EQ(probe->updates, 6);  // press, four moves, release
    // The probe hears of a key only in Update, so PressKey has to run a frame by itself.
    host.PressKey(static_cast<int>(Key::F1));
    EXPECT_EQ(probe->keys.size(), 1u);
}

TEST(TestHost, FindsObjectsByPathAndRecordsSoundsUrlsAndShares) {
    TestHost host;
    Object* root = Object::Create("Root");
    Object* child = Object::Create("Panel", root);
    child->SetPosition({540, 960});
    EXPECT_EQ(host.Find("Root/Panel"), child);
    EXPECT_EQ(host.Find("Root"), root);
    EXPECT_EQ(host.Find("Root/None"), nullptr);
    EXPECT_EQ(host.ScreenCenter("Root/Panel"), Vector2(540, 960));
    // Find answers null for an unknown path, but ScreenCenter throws, so a mistyped path can't
    // turn into a click at some wrong point.
    EXPECT_THROW(host.ScreenCenter("Nowhere"), std::runtime_error);

    auto* source = child->AddComponent<AudioSource>();
    source->PlayOneShot(std::make_shared<AudioClip>(std::vector<std::uint8_t>{}, "Audio/tip_succeed", 0.1f));
    EXPECT_TRUE(host.Played("Audio/tip_succeed"));
    EXPECT_FALSE(host.Played("Audio/get_diamond"));

    Device::OpenUrl("https://example.org/feedback");
    ASSERT_EQ(host.OpenedUrls().size(), 1u);
    EXPECT_EQ(host.OpenedUrls()[0], "https://example.org/feedback");
    Device::Share("come and play");
    EXPECT_EQ(host.LastShared(), "come and play");
    Log::Warning("something odd");
    EXPECT_TRUE(host.Logged("something odd"));
}

TEST(TestHost, ScreenshotDrawsTheUiOfTheLastFrame) {
    TestHost host;
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Object* block = Object::Create("Block", canvas);
    // Anchors are fractions of the 1080 x 1920 screen and sizeDelta adds nothing, so the block is
    // 540 wide and 480 high: columns 0 to 539 and, counted from the top, rows 1440 to 1919.
    block->anchorMin = {0, 0};
    block->anchorMax = {0.5f, 0.25f};
    block->sizeDelta = {0, 0};
    block->AddComponent<Image>()->color = {1, 0, 0, 1};
    host.Step();
    EXPECT_FALSE(host.LastDrawList().Empty());

    auto path = (std::filesystem::path(host.DataPath()) / "shot.png").string();
    ASSERT_TRUE(host.Screenshot(path));
    std::ifstream in(path, std::ios::binary);
    auto shot = Texture::Decode(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(shot->Width(), 1080);
    ASSERT_EQ(shot->Height(), 1920);
    // The block covers the lower-left quarter-height strip; the file is y down.
    EXPECT_EQ(shot->PixelAt(100, 1900), (Color32{255, 0, 0, 255}));
    // Row 1400 lies above the block and, on the next line, column 700 lies to its right, so both
    // show the background.
    EXPECT_EQ(shot->PixelAt(100, 1400), (Color32{0xFF, 0xF8, 0xEC, 255}));
    EXPECT_EQ(shot->PixelAt(700, 1900), (Color32{0xFF, 0xF8, 0xEC, 255}));
}

TEST(App, OffscreenRunStopsAfterItsFramesAndWritesTheScreenshot) {
    auto path = (std::filesystem::temp_directory_path() / "wg_app_run.png").string();
    // Clears a leftover from an earlier run, so that the file's existence afterwards proves this
    // run wrote it.
    std::filesystem::remove(path);
    AppSettings settings;
    settings.backend = AppBackend::Offscreen;
    settings.screenSize = {108, 192};
    settings.frames = 3;
    settings.fixedStep = 0.02f;
    settings.screenshotPath = path;
    App app(settings);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FrameCount(), 3);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);

    // Same settings with a path that can't be written: the run must report the failed screenshot
    // through its exit code.
    App broken([&] {
        auto s = settings;
        s.screenshotPath = "/nonexistent-dir/shot.png";
        return s;
    }());
    Log::SetQuiet(true);
    EXPECT_EQ(broken.Run(), 1);
    Log::SetQuiet(false);
}

TEST(App, AHeadlessRunKeepsTheFrameRateOnlyWhenItHasNoFrameCount) {
    struct Case {
        const char* what;
        int frames;  // 0: until quit
        bool paced;
    } cases[] = {{"left running", 0, true}, {"a counted test run", 30, false}};
    for (const auto& c : cases) {
        AppSettings settings;
        settings.backend = AppBackend::Headless;
        settings.fixedStep = 1.0f / 60;
        settings.frames = c.frames;
        App app(settings);
        // The frame count goes up after the systems have run, so this sees 29 during the 30th
        // frame and the uncounted run ends at 30, like the counted one.
        app.GetWorld().AddSystem(0, [&app] {
            if (app.FrameCount() >= 29) app.Quit();
        });
        // Measured on the real clock, since fixedStep sets only the time that passes inside the
        // app.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(app.Run(), 0);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(app.FrameCount(), 30) << c.what;
        // Only a lower bound: a loaded machine makes either run slower, never a paced one faster.
        if (c.paced) {
            // Thirty frames have 29 gaps, so keeping 60 frames a second takes at least 29/60 s,
            // about 0.48 s.
            EXPECT_GE(seconds, 29 / 60.0) << c.what;
        }
    }
}

}  // namespace
}  // namespace Engine
