// The program: reads the command line, prepares the data folder, the log file, the
// preference store and the simulated device, makes the app and hands it to the game.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/app/App.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/templates/Templates.h"

#ifndef WG_VERSION
#define WG_VERSION "0.0.0"
#endif

namespace {

using Wordgrove::Options;

constexpr const char* LOG_FILE = "wordgrove.log";

Engine::SystemLanguage LanguageOf(const std::string& code) {
    if (code == "zh") return Engine::SystemLanguage::ChineseSimplified;
    if (code == "zht") return Engine::SystemLanguage::ChineseTraditional;
    if (code == "jp") return Engine::SystemLanguage::Japanese;
    if (code == "kr") return Engine::SystemLanguage::Korean;
    return Engine::SystemLanguage::English;
}

// Lines go to standard error (the engine's own echo) and to the log file in the data folder.
class LogFile {
public:
    explicit LogFile(const std::filesystem::path& path) : _out(path, std::ios::app) {
        if (!_out) {
            Engine::Log::Warning("cannot write the log file " + path.string());
            return;
        }
        _id = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view line) {
            const char* tag = level == Engine::LogLevel::Error ? "[error] " : level == Engine::LogLevel::Warning ? "[warning] " : "";
            _out << tag << line << '\n';
            _out.flush();  // a crash must not eat the last lines
        });
    }
    ~LogFile() {
        if (_id) Engine::Log::RemoveListener(_id);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

private:
    std::ofstream _out;
    int _id = 0;
};

Engine::AppSettings SettingsFor(const Options& o) {
    Engine::AppSettings s;
    if (o.headless)
        s.backend = Engine::AppBackend::Headless;
    else if (!o.screenshot.empty())
        s.backend = Engine::AppBackend::Offscreen;
    if (o.width > 0) {
        s.windowSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
        s.screenSize = s.windowSize;
    }
    s.frames = o.frames;
    s.screenshotPath = o.screenshot;
    // Without a window nothing paces the frames, so they are fixed: reproducible screenshots and runs.
    if (s.backend != Engine::AppBackend::Window) s.fixedStep = 1.0f / 60;
    return s;
}

void SimulateDevice(const Options& o) {
    if (!o.lang.empty()) Engine::Device::SetLanguageOverride(LanguageOf(o.lang));
    if (!o.safeArea) return;
    int top = o.notchTop, bottom = o.notchBottom;
    if (top == 0 && bottom == 0) {
        // A typical notched phone: a camera cut-out at the top, a gesture bar at the bottom.
        top = Engine::Device::ScreenHeight() * 6 / 100;
        bottom = Engine::Device::ScreenHeight() * 35 / 1000;
    }
    Engine::Device::SimulateNotch(top, bottom);
}

bool NoDisplay(const std::string& error) {
    return error.find("No available video device") != std::string::npos ||
           error.find("display") != std::string::npos || error.find("video") != std::string::npos;
}

int RunSample(Engine::App& app) {
    if (!Engine::Templates::Instantiate("Samples/Sample", nullptr)) {
        std::fprintf(stderr, "wordgrove: the sample Samples/Sample cannot be built\n");
        return 1;
    }
    return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = Options::Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "wordgrove: %s\n%s", e.what(), Options::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", Options::Usage());
        return 0;
    }
    if (options.version) {
        std::printf("wordgrove %s\n", WG_VERSION);
        return 0;
    }

    if (!options.dataDir.empty()) Engine::Paths::SetPersistentDataPath(options.dataDir);
    std::error_code made;
    std::filesystem::create_directories(Engine::Paths::PersistentDataPath(), made);
    if (made) {
        std::fprintf(stderr, "wordgrove: cannot make the data folder %s: %s\n",
                     Engine::Paths::PersistentDataPath().c_str(), made.message().c_str());
        return 1;
    }
    LogFile logFile(std::filesystem::path(Engine::Paths::PersistentDataPath()) / LOG_FILE);
    Engine::PlayerPrefs::Use(Engine::SqlitePreferenceStore::OpenDefault());

    // SDL would quietly fall back to a driver that shows nothing; say so instead.
    bool wantsWindow = !options.headless && options.screenshot.empty();
    if (wantsWindow && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "wordgrove: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                             "Run with --headless, or with --screenshot out.png to render off-screen.\n");
        return 1;
    }
    std::unique_ptr<Engine::App> app;
    try {
        app = std::make_unique<Engine::App>(SettingsFor(options));
    } catch (const std::exception& e) {
        std::string error = e.what();
        if (wantsWindow && NoDisplay(error)) {
            std::fprintf(stderr,
                         "wordgrove: no display to open a window on (%s).\n"
                         "Run with --headless, or with --screenshot out.png to render off-screen.\n",
                         error.c_str());
        } else {
            std::fprintf(stderr, "wordgrove: cannot start: %s\n", error.c_str());
        }
        return 1;
    }
    SimulateDevice(options);

    int status = options.sample ? RunSample(*app) : RunGame(*app, options);
    if (!options.screenshot.empty() && status == 0) Engine::Log::Info("Screenshot saved to " + options.screenshot);
    app.reset();
    Engine::PlayerPrefs::Use(nullptr);
    return status;
}
