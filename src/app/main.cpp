// The program: reads the command line (and the script, whole), prepares the data folder
// and the log file, makes the session and hands it to the game.
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/JavaBridge.h"
#include "app/LogFile.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/Session.h"
#include "engine/app/App.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/templates/Templates.h"

#ifndef WG_VERSION
#define WG_VERSION "0.0.0"
#endif

namespace {

using Wordgrove::Options;

bool NoDisplay(const std::string& error) {
    return error.find("No available video device") != std::string::npos ||
           error.find("display") != std::string::npos || error.find("video") != std::string::npos;
}

// What was printed must have reached standard output (a full disk, a closed pipe): a run
// whose output was lost has not succeeded.
int Finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "wordgrove: cannot write standard output: %s\n", std::strerror(errno));
        return status != 0 ? status : 1;
    }
    return status;
}

int RunSample(Engine::App& app) {
    if (!Engine::Templates::Instantiate("Samples/Sample", nullptr)) {
        std::fprintf(stderr, "wordgrove: the sample Samples/Sample cannot be built\n");
        return 1;
    }
    return app.Run();
}

// The whole script, read and checked before anything starts; nullopt after saying why.
std::optional<Wordgrove::Script> ReadScript(const std::string& path) {
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
    } else {
        // A folder opens as a stream that reads nothing, which would pass for an empty script.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::fprintf(stderr, "wordgrove: cannot read the script %s: it is a folder\n", path.c_str());
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (in) text << in.rdbuf();
        if (!in || in.bad()) {
            std::fprintf(stderr, "wordgrove: cannot read the script %s\n", path.c_str());
            return std::nullopt;
        }
    }
    try {
        return Wordgrove::ParseScript(text.str());
    } catch (const Wordgrove::ScriptError& e) {
        std::fprintf(stderr, "script: %s\n", e.what());
        return std::nullopt;
    }
}

}  // namespace

#ifdef __ANDROID__
// SDL's activity runs this on its own thread, with the arguments the activity gives.
extern "C" int SDL_main(int argc, char** argv) {
#else
int main(int argc, char** argv) {
#endif
    Options options;
    try {
        options = Options::Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "wordgrove: %s\n%s", e.what(), Options::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", Options::Usage());
        return Finish(0);
    }
    if (options.version) {
        std::printf("wordgrove %s\n", WG_VERSION);
        return Finish(0);
    }
    // The terminal is for what needs a look; the log file keeps every line.
    Engine::Log::SetEchoLevel(options.verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
    Wordgrove::Script script;
    if (!options.script.empty()) {
        auto read = ReadScript(options.script);
        if (!read) return 1;
        script = std::move(*read);
    }

    if (!options.dataDir.empty()) Engine::Paths::SetPersistentDataPath(options.dataDir);
    std::error_code made;
    std::filesystem::create_directories(Engine::Paths::PersistentDataPath(), made);
    if (made) {
        std::fprintf(stderr, "wordgrove: cannot make the data folder %s: %s\n",
                     Engine::Paths::PersistentDataPath().c_str(), made.message().c_str());
        return 1;
    }
    Wordgrove::LogFile logFile(Engine::Paths::PersistentDataPath());
#ifdef __ANDROID__
    if (!Wordgrove::StartJavaBridge({})) return 1;  // the device side is always Java's there
#else
    if (!options.javaBridge.empty() && !Wordgrove::StartJavaBridge(options.javaBridge)) return 1;
#endif

    // SDL would quietly fall back to a driver that shows nothing; say so instead.
    bool wantsWindow = !options.headless && !options.offscreen && options.screenshot.empty();
    if (wantsWindow && !Engine::Device::HasDisplay()) {
        std::fprintf(stderr, "wordgrove: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                             "Run with --headless, or with --screenshot out.png to render off-screen.\n");
        return 1;
    }
    std::unique_ptr<Wordgrove::Session> session;
    try {
        session = std::make_unique<Wordgrove::Session>(options);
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
    int status = options.sample ? RunSample(session->App()) : Wordgrove::RunGame(*session, script);
    if (!options.screenshot.empty() && status == 0) Engine::Log::Info("Screenshot saved to " + options.screenshot);
    // A driven run that did not keep what it played has not done what it was asked to; the
    // last saves, made as the game closes, count too.
    session->Close();
    if (options.autoplay > 0 || !options.script.empty()) {
        if (session->SavesNothing()) {
            std::fprintf(stderr, "wordgrove: nothing was saved: the saved game is read-only\n");
            if (status == 0) status = 1;
        } else if (std::uint64_t lost = session->LostWrites()) {
            std::fprintf(stderr, "wordgrove: %llu change(s) to the saved game were not saved (wordgrove.log says why)\n",
                         static_cast<unsigned long long>(lost));
            if (status == 0) status = 1;
        }
    }
    session.reset();
    return Finish(status);
}
