#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Wordgrove {

// The command line of the program.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;           // --headless: no window, nothing drawn
    bool offscreen = false;          // --offscreen: drawn off-screen at the screen size, no window
    std::string screenshot;          // --screenshot PATH: render off-screen, save once settled (or after --frames)
    int frames = 0;                  // --frames N: stop after N frames; 0 runs until quit
    std::string dataDir;             // --data-dir DIR: the persistent data folder
    int width = 0, height = 0;       // --screen WxH: simulated device screen (the window's size); 0 keeps the default
    bool safeArea = false;           // --safe-area [T,B]: simulated notch, in pixels when given
    int notchTop = 0, notchBottom = 0;
    bool sample = false;             // --sample: the toolkit sample instead of the game
    int autoplay = 0;                // --autoplay N: play N boards by themselves
    std::string lang;                // --lang CODE: this run's language; the stored choice is left alone
    std::string backend;             // --backend URL: this run's backend address instead of the configured one
    std::string script;              // --script FILE: play the commands of FILE ("-": standard input)
    std::string now;                 // --now yyyy-MM-ddTHH:mm:ss: the local date-time the game starts at
    std::string javaBridge;          // --java-bridge CLASSPATH: device services from Java classes on CLASSPATH
    std::string ads = "ready";       // --ads ready|unready|fail|cancel: how the desktop's adverts behave
    std::optional<std::uint64_t> seed;  // --seed N: the run's random source starts from N, not from the device
    bool verbose = false;            // --verbose: every log line on the terminal, not only warnings and errors
    bool developer = false;          // --developer: the developer panel (F1) in a release build too

    // Throws std::invalid_argument naming the flag at fault.
    static Options Parse(const std::vector<std::string>& args);
    static Options Parse(int argc, char** argv);
    static const char* Usage();
};

}  // namespace Wordgrove
