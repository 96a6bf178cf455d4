#include "app/Options.h"

#include <charconv>
#include <climits>

#include "engine/time/Clock.h"
#include "services/backend/LumoGameCenter.h"

namespace Wordgrove {

namespace {

constexpr int MAX_SIDE = 16384;

[[noreturn]] void Fail(const std::string& message) { throw std::invalid_argument(message); }

long long Integer(const std::string& flag, const std::string& text, long long min, long long max) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        Fail(flag + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" +
             text + "\"");
    return value;
}

// "AxB" with separator `sep`.
std::pair<int, int> Pair(const std::string& flag, const std::string& text, char sep, int min, int max) {
    size_t at = text.find(sep);
    if (at == std::string::npos) Fail(flag + " wants two numbers separated by '" + std::string(1, sep) + "'");
    return {static_cast<int>(Integer(flag, text.substr(0, at), min, max)),
            static_cast<int>(Integer(flag, text.substr(at + 1), min, max))};
}

// The game's five languages.
bool IsLanguageCode(const std::string& text) {
    for (const char* code : {"en", "zh", "zht", "jp", "kr"})
        if (text == code) return true;
    return false;
}

bool IsAdsMode(const std::string& text) {
    for (const char* mode : {"ready", "unready", "fail", "cancel"})
        if (text == mode) return true;
    return false;
}

bool LooksLikePair(const std::string& text) {
    return !text.empty() && text[0] != '-' && text.find(',') != std::string::npos;
}

}  // namespace

Options Options::Parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) Fail(flag + " needs a value");
            return args[++i];
        };
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--version") {
            o.version = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--offscreen") {
            o.offscreen = true;
        } else if (flag == "--sample") {
            o.sample = true;
        } else if (flag == "--screenshot") {
            o.screenshot = value();
            if (o.screenshot.empty()) Fail("--screenshot needs a file name");
        } else if (flag == "--frames") {
            o.frames = static_cast<int>(Integer(flag, value(), 1, INT_MAX));
        } else if (flag == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir.empty()) Fail("--data-dir needs a folder");
        } else if (flag == "--screen") {
            auto [w, h] = Pair(flag, value(), 'x', 1, MAX_SIDE);
            o.width = w;
            o.height = h;
        } else if (flag == "--safe-area") {
            o.safeArea = true;
            if (i + 1 < args.size() && LooksLikePair(args[i + 1])) {
                auto [top, bottom] = Pair(flag, value(), ',', 0, MAX_SIDE);
                o.notchTop = top;
                o.notchBottom = bottom;
            }
        } else if (flag == "--autoplay") {
            o.autoplay = static_cast<int>(Integer(flag, value(), 0, INT_MAX));
        } else if (flag == "--lang") {
            o.lang = value();
            if (!IsLanguageCode(o.lang)) Fail("--lang wants one of en, zh, zht, jp, kr, not \"" + o.lang + "\"");
        } else if (flag == "--backend") {
            o.backend = value();
            if (!LumoPlugin::LumoGameCenter::IsBackendAddress(o.backend))
                Fail("--backend wants an http:// or https:// address with a host and no spaces, not \"" + o.backend + "\"");
        } else if (flag == "--script") {
            o.script = value();
            if (o.script.empty()) Fail("--script needs a file name, or - for standard input");
        } else if (flag == "--now") {
            o.now = value();
            if (!Engine::Clock::ParseIso(o.now))
                Fail("--now wants a local date-time like 2026-12-24T10:00:00, not \"" + o.now + "\"");
        } else if (flag == "--java-bridge") {
            o.javaBridge = value();
            if (o.javaBridge.empty()) Fail("--java-bridge needs a class path");
        } else if (flag == "--seed") {
            o.seed = static_cast<std::uint64_t>(Integer(flag, value(), 0, LLONG_MAX));
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--developer") {
            o.developer = true;
        } else if (flag == "--ads") {
            o.ads = value();
            if (!IsAdsMode(o.ads)) Fail("--ads wants one of ready, unready, fail, cancel, not \"" + o.ads + "\"");
        } else {
            Fail("unknown option " + flag);
        }
    }
    if (o.headless && !o.screenshot.empty()) Fail("--headless draws nothing, so it cannot take a --screenshot");
    if (o.headless && o.offscreen) Fail("--headless draws nothing, so it cannot be --offscreen");
    if (!o.script.empty()) {
        if (o.autoplay > 0) Fail("--script and --autoplay both play the game; give one");
        if (o.sample) Fail("--script plays the game, not the --sample");
        if (!o.screenshot.empty()) Fail("--script takes its pictures with shot lines, not --screenshot");
        if (o.frames > 0) Fail("--script runs to its last line, so it takes no --frames");
    }
    return o;
}

Options Options::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

const char* Options::Usage() {
    return "usage: wordgrove [options]\n"
           "  --headless          run without a window, drawing nothing\n"
           "  --offscreen         draw off-screen at the screen size, without a window\n"
           "  --screenshot PATH   render off-screen, save a PNG once the screen has settled, and exit\n"
           "  --frames N          stop after N frames (with --screenshot: save after N frames)\n"
           "  --data-dir DIR      keep player data and wordgrove.log in DIR\n"
           "  --screen WxH        simulated screen size (window default 540x960, off-screen 1080x1920)\n"
           "  --safe-area [T,B]   simulate a notched phone: T pixels at the top and B at the bottom are unsafe\n"
           "  --lang CODE         language for this run only (en, zh, zht, jp, kr)\n"
           "  --backend URL       talk to the backend at URL for this run (e.g. http://127.0.0.1:8765);\n"
           "                      without it the game plays offline unless the build's BASE_URL names one\n"
           "  --sample            show the UI toolkit sample\n"
           "  --autoplay N        play N boards by themselves\n"
           "  --script FILE       play the commands in FILE (- reads standard input), then exit:\n"
           "                      0 at its end, 1 at the first failing line (\"script: line N: why\");\n"
           "                      with it and --autoplay, also 1 when the game could not save\n"
           "  --now DATE-TIME     start the game's clock at a local date-time, 2026-12-24T10:00:00;\n"
           "                      it then runs with the game's frames\n"
           "  --java-bridge CLASSPATH  the device side from Java classes on CLASSPATH (com.tessel.NativePluginBase)\n"
           "  --ads MODE          the desktop's adverts: ready (default), unready (no video ready),\n"
           "                      fail (every advert fails at once), cancel (every advert closed early)\n"
           "  --seed N            draw this run's randomness from N, so that runs with one seed play alike\n"
           "  --verbose           every log line on the terminal too (the log file always has them all);\n"
           "                      without it the terminal shows warnings and errors only\n"
           "  --developer         offer the developer panel (F1) in a release build too\n"
           "  --version           print the version\n"
           "  --help              print this\n"
           "\n"
           "Script lines (docs/scripts.md has the whole language; # starts a comment):\n"
           "  tap TARGET          press and release on an object: a path (HallBoard/LevelBtn) or a name\n"
           "  swipe TARGET left   drag across an object: left, right, up or down\n"
           "  buttons             list the buttons and switches a tap would reach, topmost first\n"
           "  find WORD | solve | fail    drag across a word, every word left, or letters that spell nothing\n"
           "  wait SECONDS        step frames of 1/60 s for that much game time\n"
           "  clock +3d | +90m | +30s | 2026-12-31T23:59:30    move the game's wall clock\n"
           "  back                the device back key (Escape)\n"
           "  key NAME            a key down and up: F1 (the developer panel), Escape, Return, A, 7, ...\n"
           "  screen WxH          the window or screen takes a new size, as when its corner is dragged\n"
           "  window hide | show | unfocus | focus    the window minimised and back, or another one focused\n"
           "  state | text TARGET print the level, diamonds and screens; the text an object shows\n"
           "  sounds              list the clips played since the last sounds line (not in a window)\n"
           "  shot PATH           save the frame as PNG (not with --headless)\n"
           "  restart             close the game as a player would and start it again\n"
           "  log TEXT            fail unless a log line since the last log check contains TEXT\n"
           "  disk full | failing | sound   the disk under the saved game: no space left, every write\n"
           "                      failing, or sound again\n";
}

}  // namespace Wordgrove
