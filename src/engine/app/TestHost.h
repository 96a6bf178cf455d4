#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Vector2.h"

namespace Engine {

class App;
class World;
class Object;
class NullAudioDevice;
class DrawList;

struct TestHostSettings {
    float frameTime = 1.0f / 60;
    Vector2 screenSize{1080, 1920};
    std::int64_t clockStartMs = 1767225600000;  // 2026-01-01 00:00:00 UTC
    int utcOffsetSeconds = 0;
    std::string resourcesPath;  // empty: the repository's assets/Resources
};

// A headless app for tests: fixed frame time, a 1080 x 1920 screen, a temporary
// data folder, a fake clock and in-memory preferences. It loads scenes, steps
// frames, presses and drags at screen points or on objects by path, and keeps
// what was logged, played, opened and shared.
class TestHost {
public:
    explicit TestHost(TestHostSettings settings = {});
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    World& GetWorld();
    App& GetApp() { return *_app; }
    const std::string& DataPath() const { return _dataPath; }

    // Loads "Scenes/<name>" at once and runs one frame so Start hooks have run.
    void LoadScene(const std::string& name);
    void Step(int frames = 1);
    // Whole frames covering `seconds`.
    void StepSeconds(float seconds);

    // Pointer 0 at screen points (pixels, y up); each takes one frame.
    void Press(Vector2 screen, int pointer = 0);
    void MoveTo(Vector2 screen, int pointer = 0);
    void Release(Vector2 screen, int pointer = 0);
    // Press, then `steps` moves along the line (one frame each), then release.
    void Drag(Vector2 from, Vector2 to, int steps = 5, int pointer = 0);
    void Click(Vector2 screen) { Drag(screen, screen, 0); }
    void PressKey(int key);

    // "Root/child/grandchild": the first segment names a root of the world.
    // Null when absent.
    Object* Find(std::string_view path) const;
    // The centre of an object's rectangle on screen; throws std::runtime_error for a missing path.
    Vector2 ScreenCenter(std::string_view path) const;
    void Click(std::string_view path) { Click(ScreenCenter(path)); }
    void Drag(std::string_view fromPath, std::string_view toPath, int steps = 5) {
        Drag(ScreenCenter(fromPath), ScreenCenter(toPath), steps);
    }

    // What happened.
    const LogCapture& Logs() const { return *_log; }
    bool Logged(std::string_view fragment) const { return _log->Contains(fragment); }
    NullAudioDevice& Audio() const;
    bool Played(const std::string& clip) const;
    const std::vector<std::string>& OpenedUrls() const { return *_opened; }
    std::string LastShared() const;
    const DrawList& LastDrawList() const;
    bool Screenshot(const std::string& path);

private:
    TestHostSettings _settings;
    std::string _dataPath;
    std::string _previousData;
    std::string _previousResources;
    std::unique_ptr<LogCapture> _log;
    std::shared_ptr<std::vector<std::string>> _opened = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<App> _app;
};

}  // namespace Engine
