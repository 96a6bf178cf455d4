#include "app/Session.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/Adverts.h"
#include "app/Components.h"
#include "app/JavaBridge.h"
#include "app/Services.h"
#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/jni/JavaVm.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "infra/localization/LanguageEnum.h"
#include "infra/localization/LanguageStartup.h"
#include "services/GameServices.h"
#include "services/backend/LumoGameCenter.h"
#include "play/GMTool.h"
#include "services/client/Defines.h"
#include "services/client/LumoGameConfig.h"
#include "services/resources/UResources.h"
#include "services/update/UpdateManager.h"

namespace Wordgrove {

namespace {

constexpr const char* FIRST_SCENE = "Menu";

Engine::SystemLanguage LanguageOf(const std::string& code) {
    if (code == "zh") return Engine::SystemLanguage::ChineseSimplified;
    if (code == "zht") return Engine::SystemLanguage::ChineseTraditional;
    if (code == "jp") return Engine::SystemLanguage::Japanese;
    if (code == "kr") return Engine::SystemLanguage::Korean;
    return Engine::SystemLanguage::English;
}

Engine::AppSettings SettingsFor(const Options& o) {
    Engine::AppSettings s;
    if (o.headless)
        s.backend = Engine::AppBackend::Headless;
    else if (o.offscreen || !o.screenshot.empty())
        s.backend = Engine::AppBackend::Offscreen;
    if (o.width > 0) {
        s.windowSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
        s.screenSize = s.windowSize;
    }
    s.frames = o.frames;
    s.screenshotPath = o.screenshot;
    s.seed = o.seed;
    // Without a window nothing paces the frames, so they are fixed: reproducible screenshots and runs.
    if (s.backend != Engine::AppBackend::Window) s.fixedStep = 1.0f / 60;
    return s;
}

void SimulateDevice(const Options& o, Engine::AppBackend backend) {
    if (!o.lang.empty()) Engine::Device::SetLanguageOverride(LanguageOf(o.lang));
    // Nobody sits at a run without a window to see a browser open; the log still says what was opened.
    if (backend != Engine::AppBackend::Window) Engine::Device::SetOpenUrlHook([](const std::string&) {});
    if (!o.safeArea) return;
    int top = o.notchTop, bottom = o.notchBottom;
    if (top == 0 && bottom == 0) {
        // A typical notched phone: a camera cut-out at the top, a gesture bar at the bottom.
        top = Engine::Device::ScreenHeight() * 6 / 100;
        bottom = Engine::Device::ScreenHeight() * 35 / 1000;
    }
    Engine::Device::SimulateNotch(top, bottom);
}

// The backend session starts with the client; the game flow and the screens read it through their hooks.
void UseBackend(const Options& options) {
    using LumoPlugin::LumoGameCenter;
    if (!options.backend.empty()) LumoGameCenter::SetBaseUrl(options.backend);
    auto& services = Game::GameServices::Ins();
    services.StartSession = [](std::shared_ptr<GameClient::LumoGameConfig> config) { LumoGameCenter::Init(std::move(config)); };
    services.SetAccount = [](const std::string& uid, const std::string& name) { LumoGameCenter::SetAccount(uid, name); };
    services.SetTodayValid = [] { LumoGameCenter::SetTodayValid(); };
    services.ServerConfig = [] { return LumoGameCenter::Config(); };
}

// The package version the backend hears of names the installed patch set.
void UseHotUpdate() {
    Game::GameServices::Ins().PatchVersionCode = [] {
        auto* manager = LumoPlugin::Update::UpdateManager::Existing();
        return manager ? std::max(manager->PatchVersionCode(), 0) : 0;
    };
}

}  // namespace

Session::Session(Options options) : _options(std::move(options)) {
    if (auto local = _options.now.empty() ? std::nullopt : Engine::Clock::ParseIso(_options.now)) {
        std::int64_t at = Engine::Clock::FromLocal(*local);
        Engine::Clock::UseFakeInSystemZone(at * 1000);
    } else if (!_options.script.empty()) {
        // A script moves the clock, so it cannot be the system's.
        Engine::Clock::UseFakeInSystemZone(Engine::Clock::UnixMilliseconds());
    }
    Open();
}

Session::~Session() { Close(); }

void Session::Open() {
    // The app first: the store and the device it simulates belong to its run.
    _app = std::make_unique<Engine::App>(SettingsFor(_options));
    _store = Engine::SqlitePreferenceStore::OpenDefault();
    // Starting afresh would hide the player's save, and a later save might replace it.
    if (!_store->IsOpen()) {
        std::string error = _store->OpenError();
        _store.reset();
        _app.reset();
        throw std::runtime_error(error + "; the saved game is kept as it is: fix its permissions or move it away");
    }
    Engine::PlayerPrefs::Use(_store);
    SimulateDevice(_options, _app->Settings().backend);
}

void Session::Close() {
    if (!_app) return;
    // The adverts' views and thread go before the world they draw in.
    StopAdverts();
    // The world's last saves go to the store before the run's context lets go of it.
    _app->GetWorld().Clear();
    Engine::PlayerPrefs::Save();
    _app.reset();
    _lostBefore += _store->LostWrites();
    _readOnly = _store->IsReadOnly();
    _store.reset();
}

bool Session::SavesNothing() const { return _store ? _store->IsReadOnly() : _readOnly; }

std::uint64_t Session::LostWrites() const { return _lostBefore + (_store ? _store->LostWrites() : 0); }

bool Session::Start() {
    RegisterComponents();
    if (!_options.lang.empty()) {
        auto language = LumoPlugin::Localization::ParseLanguage(_options.lang, true);
        if (!language || *language == LumoPlugin::Localization::LanguageEnum::unkonwn) {
            std::fprintf(stderr, "wordgrove: --lang takes en, zh, zht, jp or kr, not '%s'\n", _options.lang.c_str());
            return false;
        }
        LumoPlugin::Localization::LanguageStartup::SetRunLanguage(*language);
    }
    UseScreens();
    UseDesktopPlatform();
    if (Engine::JavaVm::IsRunning()) UseJavaServices();
    else UseDesktopAdverts(_options.ads);
    UseBackend(_options);
    UseHotUpdate();
    // A tester's switch: the panel a release build keeps closed by default.
    if (_options.developer) GameClient::Defines::SetForRun(Game::GMTool::ENABLE_SETTING, "on");
    LumoPlugin::Update::UResources::UseForEveryLoad();

    if (!LumoPlugin::Update::UResources::ReqScene(FIRST_SCENE)) {
        Engine::Log::Error(std::string("the first scene Scenes/") + FIRST_SCENE + " is missing");
        return false;
    }
    _app->GetWorld().LoadSceneNow(FIRST_SCENE);
    return true;
}

bool Session::Restart() {
    Engine::Log::Info("[Session] the game is closed and started again");
    Engine::Device::NotifyPause(true);
    Engine::Device::NotifyQuit();
    Close();
    Open();
    return Start();
}

}  // namespace Wordgrove
