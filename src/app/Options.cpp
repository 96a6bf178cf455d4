#include "app/Options.h"

#include <charconv>
#include <climits>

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

bool IsLanguageCode(const std::string& text) {
    if (text.empty() || text.size() > 8) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
    return true;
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
        } else if (flag == "--headless") {
            o.headless = true;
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
        } else if (flag == "--size") {
            auto [w, h] = Pair(flag, value(), 'x', 1, MAX_SIDE);
            o.width = w;
            o.height = h;
        } else if (flag == "--notch") {
            auto [top, bottom] = Pair(flag, value(), ',', 0, MAX_SIDE);
            o.notchTop = top;
            o.notchBottom = bottom;
        } else if (flag == "--autoplay") {
            o.autoplay = static_cast<int>(Integer(flag, value(), 0, INT_MAX));
        } else if (flag == "--seed") {
            o.seed = static_cast<std::int32_t>(Integer(flag, value(), INT32_MIN, INT32_MAX));
        } else if (flag == "--lang") {
            o.lang = value();
            if (!IsLanguageCode(o.lang)) Fail("--lang wants a language code such as en or zh, not \"" + o.lang + "\"");
        } else {
            Fail("unknown option " + flag);
        }
    }
    if (o.headless && !o.screenshot.empty()) Fail("--headless draws nothing, so it cannot take a --screenshot");
    return o;
}

Options Options::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

const char* Options::Usage() {
    return "usage: wordgrove [options]\n"
           "  --headless          run without a window\n"
           "  --screenshot PATH   render off-screen and save the last frame as PNG\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      keep player data in DIR\n"
           "  --size WxH          window size (default 540x960)\n"
           "  --notch T,B         keep T pixels at the top and B at the bottom out of the safe area\n"
           "  --sample            show the UI sample\n"
           "  --autoplay N        play N boards by themselves\n"
           "  --seed N            seed of the first board\n"
           "  --lang CODE         force the language (en, zh, zht, jp, kr)\n";
}

}  // namespace Wordgrove
