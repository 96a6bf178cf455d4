/*
 * Runs a headless app under redirected engine settings: the constructor swaps the data and
 * resource paths and fakes the clock before it builds the app, and the destructor undoes this.
 * Simulated input is queued on the app and followed at once by a frame, so an input call returns
 * with that frame done. Path lookups search the app's world, and the click and drag helpers aim at
 * the centres they find.
 */
#include "engine/app/TestHost.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/app/App.h"
#include "engine/assets/Paths.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/RunRandom.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

std::string MakeTempFolder() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto path = std::filesystem::temp_directory_path() / ("wordgrove-test-" + std::to_string(RunRandom::Next() >> 32));
        // create_directory returns false for a name already taken, which leads to another try;
        // other failures throw at once.
        if (std::filesystem::create_directory(path)) return path.string();
    }
    throw std::runtime_error("TestHost: cannot make a temporary data folder");
}

}  // namespace

TestHost::TestHost(TestHostSettings settings) : _settings(std::move(settings)) {
    _dataPath = MakeTempFolder();
    // Read before the setters below overwrite them, so the destructor can put them back.
    _previousData = Paths::PersistentDataPath();
    _previousResources = Paths::ResourcesPath();
    Paths::SetPersistentDataPath(_dataPath);
    Paths::SetResourcesPath(_settings.resourcesPath.empty() ? std::string(WG_SOURCE_DIR) + "/assets/Resources"
                                                            : _settings.resourcesPath);
    Clock::UseFake(_settings.clockStartMs, _settings.utcOffsetSeconds);
    _log = std::make_unique<LogCapture>();

    AppSettings app;
    app.backend = AppBackend::Headless;
    app.screenSize = _settings.screenSize;
    app.fixedStep = _settings.frameTime;
    app.audio = false;
    _app = std::make_unique<App>(app);
    // In the app's context, so they go with it.
    PlayerPrefs::Use(std::make_shared<MemoryPreferenceStore>());
    // The hook copies the shared pointer, so it and OpenedUrls() use one vector, which lives as
    // long as either holder.
    Device::SetOpenUrlHook([opened = _opened](const std::string& url) { opened->push_back(url); });
}

TestHost::~TestHost() {
    // The app goes first, while the log capture, fake clock and temporary folder it ran with are
    // still in place.
    _app.reset();
    _log.reset();
    Clock::UseSystem();
    Paths::SetPersistentDataPath(_previousData);
    Paths::SetResourcesPath(_previousResources);
    std::error_code ignored;
    std::filesystem::remove_all(_dataPath, ignored);
}

World& TestHost::GetWorld() { return _app->GetWorld(); }

void TestHost::LoadScene(const std::string& name) {
    GetWorld().LoadSceneNow(name);
    Step();
}

void TestHost::Step(int frames) {
    // The app moves the fake wall clock with each frame.
    for (int i = 0; i < frames; ++i) _app->Step(_settings.frameTime);
}

void TestHost::StepSeconds(float seconds) {
    // The small subtraction absorbs float rounding, so 0.5 s at 1/60 s a frame gives 30 frames,
    // not 31; 0.51 s gives 31, and zero still runs one.
    Step(std::max(1, static_cast<int>(std::ceil(seconds / _settings.frameTime - 1e-4f))));
}

void TestHost::Press(Vector2 screen, int pointer) {
    _app->QueueInput([=] { Input::FeedPointerDown(pointer, screen); });
    Step();
}

void TestHost::MoveTo(Vector2 screen, int pointer) {
    _app->QueueInput([=] { Input::FeedPointerMove(pointer, screen); });
    Step();
}

void TestHost::Release(Vector2 screen, int pointer) {
    _app->QueueInput([=] { Input::FeedPointerUp(pointer, screen); });
    Step();
}

void TestHost::Drag(Vector2 from, Vector2 to, int steps, int pointer) {
    Press(from, pointer);
    // With 5 steps the moves fall at 0.2, 0.4 and so on to 1, ending on `to`; with 0 the loop is
    // skipped, so nothing divides by zero.
    for (int i = 1; i <= steps; ++i) MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), pointer);
    Release(to, pointer);
}

void TestHost::PressKey(int key) {
    _app->QueueInput([=] { Input::FeedKeyDown(static_cast<Key>(key)); });
    Step();
    // Down and up go into separate frames, so one key press takes two.
    _app->QueueInput([=] { Input::FeedKeyUp(static_cast<Key>(key)); });
    Step();
}

Object* TestHost::Find(std::string_view path) const {
    size_t slash = path.find('/');
    Object* root = _app->GetWorld().FindRoot(path.substr(0, slash));
    // For "Hall/List/Item" the root is "Hall" and "List/Item" is searched below it; a path without
    // a slash names the root itself.
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

Vector2 TestHost::ScreenCenter(std::string_view path) const {
    Object* object = Find(path);
    if (!object) throw std::runtime_error("TestHost: no object " + std::string(path));
    Vector2 corners[4];
    object->GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}

NullAudioDevice& TestHost::Audio() const {
    auto* device = dynamic_cast<NullAudioDevice*>(&AudioDevice::Current());
    if (!device) throw std::logic_error("TestHost: the audio device was replaced");
    return *device;
}

bool TestHost::Played(const std::string& clip) const { return Audio().WasPlayed(clip); }

std::string TestHost::LastShared() const { return Device::LastShared(); }

const DrawList& TestHost::LastDrawList() const { return _app->LastDrawList(); }

bool TestHost::Screenshot(const std::string& path) { return _app->Screenshot(path); }

}  // namespace Engine
