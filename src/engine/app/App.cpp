#include "engine/app/App.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/app/SampleScreen.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/backend/sdl/WindowRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RunRandom.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequest.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Routines.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawer.h"

namespace Engine {

void App::RegisterEngineTypes() {
    // Loaders: templates and scenes, animation clips, textures, atlases and fonts, audio clips.
    Templates::RegisterLoader();
    AnimationClip::RegisterLoader();
    RenderAssets::RegisterLoaders();
    AudioClip::RegisterLoader();
    // Components templates may name, and the UI's animation properties.
    UiComponents::Register();
    ComponentRegistry::Register<Animation>("Animation");
    ComponentRegistry::Register<TweenAlpha>("TweenAlpha");
    ComponentRegistry::Register<TweenColor>("TweenColor");
    ComponentRegistry::Register<TweenPosition>("TweenPosition");
    ComponentRegistry::Register<TweenRotation>("TweenRotation");
    ComponentRegistry::Register<TweenScale>("TweenScale");
    ComponentRegistry::Register<SampleScreen>("SampleScreen");
    AudioSource::Register();
}

App::App(AppSettings settings) : _settings(std::move(settings)) {
    if (_settings.seed) RunRandom::Seed(*_settings.seed);
    RegisterEngineTypes();
    StartBackend();
    _world = std::make_unique<World>();
    _world->MakeCurrent();
    Templates::InstallSceneLoader(*_world);
    Routines::Install(*_world);
    Tweens::Install(*_world);
    _quitListener = Device::AddQuitListener([this] { _quit = true; });
}

App::~App() {
    // The world goes while every state it may touch is still there; the context then takes
    // the rest. Routines and tweens go with the world, so that nothing they hold outlives it.
    _context.MakeCurrent();
    Device::RemoveListener(_quitListener);
    _world->Clear();
    Routines::Clear();
    Tweens::KillAll();
    _world.reset();
    // Posts from other threads are not this run's state but must not reach the next run.
    MainThread::Clear();
    AudioDevice::Use(nullptr);
    _screenshotRenderer.reset();
    _pump.reset();
    _renderer.reset();
}

void App::StartBackend() {
    switch (_settings.backend) {
    case AppBackend::Window: {
        auto window = std::make_unique<WindowRenderer>(_settings.title, static_cast<int>(_settings.windowSize.x),
                                                       static_cast<int>(_settings.windowSize.y));
        _pump = std::make_unique<SdlEventPump>(window.get());
        _renderer = std::move(window);
        std::unique_ptr<AudioDevice> mixer;
        if (_settings.audio) mixer = SdlMixerAudioDevice::Open();
        AudioDevice::Use(std::move(mixer));  // null falls back to the recording device
        break;
    }
    case AppBackend::Offscreen:
        _renderer = std::make_unique<OffscreenRenderer>(static_cast<int>(_settings.screenSize.x),
                                                        static_cast<int>(_settings.screenSize.y));
        AudioDevice::Use(nullptr);
        break;
    case AppBackend::Headless:
        _renderer = std::make_unique<HeadlessRenderer>(_settings.screenSize);
        AudioDevice::Use(nullptr);
        break;
    }
    Vector2 screen = _renderer->ScreenSize();
    Device::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

void App::ResizeScreen(Vector2 pixels) {
    if (pixels.x < 1 || pixels.y < 1) return;
    int w = static_cast<int>(pixels.x), h = static_cast<int>(pixels.y);
    switch (_settings.backend) {
    case AppBackend::Window:
        static_cast<WindowRenderer&>(*_renderer).Resize(w, h);
        return;  // the size-changed event tells the device
    case AppBackend::Offscreen:
        _renderer = std::make_unique<OffscreenRenderer>(w, h);
        break;
    case AppBackend::Headless:
        static_cast<HeadlessRenderer&>(*_renderer).SetScreenSize(pixels);
        break;
    }
    Device::SetScreenSize(w, h);
}

void App::QueueInput(std::function<void()> feed) { _inputQueue.push_back(std::move(feed)); }

bool App::Step(float seconds) {
    _context.MakeCurrent();
    Input::BeginFrame();
    if (_pump && !_pump->Poll()) _quit = true;
    auto queued = std::move(_inputQueue);
    _inputQueue.clear();
    for (auto& feed : queued) feed();
    Time::Advance(seconds);
    // A set clock keeps pace with the frames, unclamped: a stalled frame still took its time.
    if (Clock::IsFake()) Clock::AdvanceSeconds(seconds);
    MainThread::Drain();
    WebRequests::Pump();
    EventSystem::Process(*_world);
    _world->Update();
    UiDrawer::Build(*_world, _list);
    ++_frames;
    // A closed dialog's or a left screen's pictures are then held only by the cache (and the
    // last frames drawn, hence not at once); they go once unheld for half a minute.
    if (_frames % TEXTURE_SWEEP_FRAMES == 0) RenderAssets::UnloadUnusedTextures(TEXTURE_UNUSED_SWEEPS);
    if (!_redraw && !_renderer->Damaged() && _list.SameAs(_shown)) return false;
    _renderer->Clear(_settings.clearColor);
    _renderer->Draw(_list);
    _renderer->Present();
    std::swap(_list, _shown);  // the old list's storage is rebuilt next frame
    _redraw = false;
    ++_presented;
    return true;
}

int App::RunUntilSettled(int maxFrames) {
    // Half a second with nothing tweening: screens fade and slide in within that.
    constexpr int QUIET_FRAMES = 30;
    const float step = _settings.fixedStep > 0 ? _settings.fixedStep : 1.0f / 60;
    int ran = 0, quiet = 0;
    while (!_quit && ran < maxFrames && quiet < QUIET_FRAMES) {
        Step(step);
        ++ran;
        quiet = Tweens::Count() == 0 ? quiet + 1 : 0;
    }
    if (quiet < QUIET_FRAMES && !_quit) Log::Warning("App: still moving after " + std::to_string(ran) + " frames");
    return ran;
}

int App::Run() {
    if (!_settings.screenshotPath.empty() && _settings.frames <= 0) {
        RunUntilSettled();
        return Screenshot(_settings.screenshotPath) ? 0 : 1;
    }
#ifdef __EMSCRIPTEN__
    if (_settings.backend == AppBackend::Window && _settings.frames <= 0) RunInPage();
#endif
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int ran = 0;
    while (!_quit && (_settings.frames <= 0 || ran < _settings.frames)) {
        auto start = Clock::now();
        float measured = std::chrono::duration<float>(start - last).count();
        last = start;
        bool drew = Step(_settings.fixedStep > 0 ? _settings.fixedStep : measured);
        ++ran;
        if (_settings.backend == AppBackend::Window)
            WaitForNextFrame(start, drew);
        else if (_settings.frames <= 0 && _settings.fpsCap > 0)
            // Flat out, its fixed frames would race the clock: idle adverts and heartbeats every few milliseconds.
            std::this_thread::sleep_until(start + FrameTime());
    }
    if (!_settings.screenshotPath.empty() && !Screenshot(_settings.screenshotPath)) return 1;
    return 0;
}

std::chrono::steady_clock::duration App::FrameTime() const {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / _settings.fpsCap));
}

void App::WaitForNextFrame(std::chrono::steady_clock::time_point start, bool drew) {
    if (_settings.backend != AppBackend::Window || _settings.fpsCap <= 0) return;
    auto next = start + FrameTime();
    // Vsync already waited after a present; the sleep covers the dummy driver and vsync-less displays.
    if (drew || !_pump) std::this_thread::sleep_until(next);
    else _pump->WaitUntil(next);
}

bool App::Screenshot(const std::string& path) {
    if (auto* offscreen = dynamic_cast<OffscreenRenderer*>(_renderer.get())) return offscreen->SavePng(path);
    Vector2 size = _renderer->ScreenSize();
    try {
        if (!_screenshotRenderer || _screenshotRenderer->ScreenSize() != size)
            _screenshotRenderer =
                std::make_unique<OffscreenRenderer>(static_cast<int>(size.x), static_cast<int>(size.y));
    } catch (const std::exception& e) {
        Log::Error(std::string("Screenshot: ") + e.what());
        return false;
    }
    _screenshotRenderer->Clear(_settings.clearColor);
    _screenshotRenderer->Draw(_shown);
    _screenshotRenderer->Present();
    return _screenshotRenderer->SavePng(path);
}

}  // namespace Engine
