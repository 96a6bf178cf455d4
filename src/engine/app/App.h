#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Context.h"
#include "engine/core/Vector2.h"
#include "engine/render/DrawList.h"

namespace Engine {

class World;
class Renderer;
class OffscreenRenderer;
class SdlEventPump;

enum class AppBackend : int { Window = 0, Headless = 1, Offscreen = 2 };

struct AppSettings {
    AppBackend backend = AppBackend::Window;
    std::string title = "Wordgrove";
    Vector2 windowSize{540, 960};    // the window's first size
    Vector2 screenSize{1080, 1920};  // headless and off-screen screens
    float fixedStep = 0;             // seconds per frame; 0 measures real time
    int frames = 0;                  // Run stops after this many; 0 runs until quit
    std::string screenshotPath;      // written after Run's last frame; with frames 0, once the screen settles
    int fpsCap = 60;
    bool audio = true;  // SDL_mixer in a window; the recording null device otherwise
    Color clearColor = Color::FromBytes(0xFF, 0xF8, 0xEC);
    std::optional<std::uint64_t> seed;  // the run's random source's; none seeds it from the device
};

// Owns the run's context (every subsystem's state, gone with the app), the world and a
// backend, and runs the frame loop:
// events -> Input -> Time -> main-thread calls and web requests -> UI events ->
// World::Update -> UI draw list -> render -> present.
// Every frame runs the logic and builds the draw list; only a list that differs from
// the one on screen (or a screen that lost it) is drawn and presented, so a still
// screen costs no drawing. In a window, a frame that drew nothing waits for the next
// frame's time or the next event, whichever comes first.
class App {
public:
    // Throws std::runtime_error when the backend cannot start (no display for a window).
    explicit App(AppSettings settings);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    World& GetWorld() { return *_world; }
    Renderer& GetRenderer() { return *_renderer; }
    const AppSettings& Settings() const { return _settings; }

    // One frame of `seconds` unscaled time; true when it drew and presented.
    bool Step(float seconds);
    // Frames until quit or the frame count; then the screenshot if asked. 0, or 1
    // when the screenshot could not be written. A run without a window and without a frame
    // count is a game left running, so it keeps the frame rate too.
    int Run();
    // In a window, the rest of a frame that began at `start`: a frame that drew sleeps out its
    // time (vsync may already have); one that drew nothing also wakes for input. Other backends run flat out.
    void WaitForNextFrame(std::chrono::steady_clock::time_point start, bool drew);
    // Steps fixed frames until no tween has run for a while (or `maxFrames`); the frames run.
    int RunUntilSettled(int maxFrames = SETTLE_MAX_FRAMES);
    static constexpr int SETTLE_MAX_FRAMES = 600;
    void Quit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    // Runs `feed` at the start of the next frame, after the event pump: how tests
    // and tools put pointer and key events into a frame.
    void QueueInput(std::function<void()> feed);

    // The screen takes a new size in pixels, as when the player drags the window's corner:
    // a window is resized and reports it through its events, the others change at once.
    void ResizeScreen(Vector2 pixels);

    // The last frame's UI, drawn off-screen at the screen size, as a PNG.
    bool Screenshot(const std::string& path);
    const DrawList& LastDrawList() const { return _shown; }
    int FrameCount() const { return _frames; }
    // Frames that were drawn and presented; the rest showed what was already there.
    int PresentedCount() const { return _presented; }
    // The next frame draws even when its list is the one on screen.
    void Redraw() { _redraw = true; }

    // Loaders and component types of the engine layer; once per process (repeats are harmless).
    static void RegisterEngineTypes();

    Context& GetContext() { return _context; }

private:
    void StartBackend();
    std::chrono::steady_clock::duration FrameTime() const;
    // The browser build's endless run in a window: the page calls each frame at the display's
    // pace (a loop of our own would never give the page its turn), and this never returns.
    void RunInPage();

    static constexpr int TEXTURE_SWEEP_FRAMES = 120;
    static constexpr int TEXTURE_UNUSED_SWEEPS = 15;

    Context _context;  // first made, last gone: everything below uses it
    AppSettings _settings;
    std::unique_ptr<World> _world;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<SdlEventPump> _pump;
    std::unique_ptr<OffscreenRenderer> _screenshotRenderer;
    std::vector<std::function<void()>> _inputQueue;
    DrawList _list;   // built this frame
    DrawList _shown;  // on screen
    int _quitListener = 0;
    int _frames = 0;
    int _presented = 0;
    bool _redraw = true;
    bool _quit = false;
    std::chrono::steady_clock::time_point _lastPageFrame;
};

}  // namespace Engine
