// The script language: every command, what it takes and which driver operation runs it.
#include <charconv>
#include <cmath>
#include <utility>

#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "json/RealChars.h"

namespace Wordgrove {

namespace {

namespace Numbers = LumoPlugin::Data::Json::Numbers;

// Longer waits are days of frames; the clock moves days at once.
constexpr double MAX_WAIT_SECONDS = 3600;

// Carries no line number; ParseScript catches the exception and adds it.
[[noreturn]] void Bad(const std::string& message) { throw std::invalid_argument(message); }

// The empty braces give the variant's first alternative, std::monostate, which the run functions
// of these commands ignore.
ScriptArgument Nothing(std::string_view text, const char* command) {
    if (!text.empty()) Bad(std::string(command) + " takes nothing after it, not \"" + std::string(text) + "\"");
    return {};
}

// Returns a copy, since text is only a view into the script's source and the argument is used
// later, when the script runs.
ScriptArgument Text(std::string_view text, const char* command, const char* what) {
    if (text.empty()) Bad(std::string(command) + " needs a " + what);
    return std::string(text);
}

ScriptArgument Seconds(std::string_view text) {
    double seconds = 0;
    auto [end, error] = Numbers::RealFromChars(text.data(), text.data() + text.size(), seconds);
    // The isfinite test is needed beside "seconds < 0", because a NaN compares false with
    // everything and would slip past both range checks.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds < 0)
        Bad("wait wants seconds, a number like 2 or 0.5, not \"" + std::string(text) + "\"");
    if (seconds > MAX_WAIT_SECONDS) Bad("wait takes at most an hour; move the clock for longer");
    return seconds;
}

ScriptArgument Clock(std::string_view text) {
    const std::string wanted = "clock wants +3d, -2h, +90m, +30s or a local date-time like 2026-12-31T23:59:30, not \"" +
                               std::string(text) + "\"";
    // The date form goes first: a date begins with a digit, which the sign test below would
    // refuse.
    if (auto local = Engine::Clock::ParseIso(text)) return ClockMove{0, local};
    // The shortest move has three characters: a sign, one digit and a unit, as in "+3d".
    if (text.size() < 3 || (text.front() != '+' && text.front() != '-')) Bad(wanted);
    // Milliseconds in one unit, matching ClockMove::milliseconds.
    std::int64_t unit = 0;
    switch (text.back()) {
        case 'd': unit = 86400000; break;
        case 'h': unit = 3600000; break;
        case 'm': unit = 60000; break;
        case 's': unit = 1000; break;
        default: Bad(wanted);
    }
    // Drops the sign in front and the unit at the end: "+90m" leaves "90".
    std::string_view digits = text.substr(1, text.size() - 2);
    std::int64_t amount = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
    // Ten thousand years either way is more than any date rule needs.
    if (error != std::errc() || end != digits.data() + digits.size() || amount > 3650000LL * 86400000 / unit)
        Bad(wanted);
    // "+90m" gives 90 * 60000 = 5400000 ms, and "-2h" gives -2 * 3600000 = -7200000 ms. The empty
    // second field marks the move as relative.
    return ClockMove{(text.front() == '-' ? -amount : amount) * unit, std::nullopt};
}

// "TARGET WORD": the target (which may hold spaces) and the last word, or Bad(wanted).
std::pair<std::string_view, std::string_view> TargetAndLast(std::string_view text, const std::string& wanted) {
    // Splitting at the last space keeps spaces inside the target: "Level List left" gives "Level
    // List" and "left". Text arrives trimmed, so the last word is never empty. Only a space splits
    // here, so a tab between the two is refused.
    size_t space = text.find_last_of(' ');
    if (space == std::string_view::npos) Bad(wanted);
    std::string_view target = text.substr(0, space), last = text.substr(space + 1);
    while (!target.empty() && target.back() == ' ') target.remove_suffix(1);
    if (target.empty()) Bad(wanted);
    // Both are views into the caller's text, so callers copy the target before they return it.
    return {target, last};
}

// Sets just one of dx and dy to 1 or -1, which ScriptDriver::Swipe multiplies by the target's
// size. They tell where the finger goes, with y up, so "up" is dy = 1.
ScriptArgument Swipe(std::string_view text) {
    const std::string wanted = "swipe wants a TARGET and left, right, up or down, not \"" + std::string(text) + "\"";
    auto [target, way] = TargetAndLast(text, wanted);
    SwipeMove move{std::string(target)};
    if (way == "left") move.dx = -1;
    else if (way == "right") move.dx = 1;
    else if (way == "up") move.dy = 1;
    else if (way == "down") move.dy = -1;
    else Bad(wanted);
    return move;
}

// Checking the name while parsing lets the run function dereference KeyNamed without a test. The
// name is kept rather than the key because ScriptArgument has no alternative for a key.
ScriptArgument KeyName(std::string_view text) {
    if (!Engine::KeyNamed(text)) Bad("key wants a key's name like F1, Escape, Return, Left, A or 7, not \"" + std::string(text) + "\"");
    return std::string(text);
}

// "1600x900": whole pixels, each side 1 to 16384.
ScriptArgument ScreenSize(std::string_view text) {
    const std::string wanted = "screen wants WIDTHxHEIGHT in pixels like 1600x900, not \"" + std::string(text) + "\"";
    size_t x = text.find('x');
    if (x == std::string_view::npos) Bad(wanted);
    // Reads one side and refuses anything but whole digits in range; an empty half, as in "x900",
    // fails as well.
    auto side = [&](std::string_view digits) {
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 16384)
            Bad(wanted);
        return value;
    };
    int width = side(text.substr(0, x));
    int height = side(text.substr(x + 1));
    // Written again from the parsed numbers, so "0800x600" is stored as "800x600" and the run
    // function can split and convert it without checks.
    return std::string(std::to_string(width) + "x" + std::to_string(height));
}

// The run function treats whatever is not one of the first three words as "focus", so a word added
// here needs a case there.
ScriptArgument WindowChange(std::string_view text) {
    if (text != "hide" && text != "show" && text != "unfocus" && text != "focus")
        Bad("window wants hide, show, unfocus or focus, not \"" + std::string(text) + "\"");
    return std::string(text);
}

ScriptArgument Scroll(std::string_view text) {
    const std::string wanted =
        "scroll wants a TARGET and wheel notches, like \"List -3\" (towards the player) or \"List 2\", not \"" +
        std::string(text) + "\"";
    auto [target, amount] = TargetAndLast(text, wanted);
    double notches = 0;
    // The amount is the last word alone, so "List -3" gives the target "List" and -3 notches. Zero
    // is refused as a scroll that moves nothing, and more than 100 notches either way is refused
    // too.
    auto [end, error] = Numbers::RealFromChars(amount.data(), amount.data() + amount.size(), notches);
    if (error != std::errc() || end != amount.data() + amount.size() || !std::isfinite(notches) || notches == 0 ||
        std::fabs(notches) > 100)
        Bad(wanted);
    return ScrollMove{std::string(target), notches};
}

// ScriptDriver::Disk takes any word but "full" and "failing" for "sound", so this list is what
// keeps a misspelt state out.
ScriptArgument DiskState(std::string_view text) {
    if (text != "full" && text != "failing" && text != "sound")
        Bad("disk wants full, failing or sound, not \"" + std::string(text) + "\"");
    return std::string(text);
}

// Throws std::bad_variant_access when a command's parse function returned another type.
// ScriptDriver::Run catches only ScriptFailure, so such a mismatch in the table ends the run
// instead of being reported as a failing line.
const std::string& Word(const ScriptArgument& a) { return std::get<std::string>(a); }

}  // namespace

const std::vector<ScriptCommand>& ScriptCommand::All() {
    // Built once, on the first call, and never changed, so the pointers that Named returns and
    // ScriptLine stores stay valid until the program ends. In each row the type that parse returns
    // has to be the one that run takes out of the variant. The lambdas capture nothing, as they
    // must to become plain function pointers.
    static const std::vector<ScriptCommand> commands = {
        {"tap", [](std::string_view t) { return Text(t, "tap", "TARGET: an object path or name"); },
         [](ScriptDriver& d, const ScriptArgument& a) { d.Tap(Word(a)); }},
        {"swipe", Swipe, [](ScriptDriver& d, const ScriptArgument& a) { d.Swipe(std::get<SwipeMove>(a)); }},
        {"scroll", Scroll, [](ScriptDriver& d, const ScriptArgument& a) { d.Scroll(std::get<ScrollMove>(a)); }},
        {"buttons", [](std::string_view t) { return Nothing(t, "buttons"); },
         [](ScriptDriver& d, const ScriptArgument&) { d.Buttons(); }},
        {"find", [](std::string_view t) { return Text(t, "find", "WORD of the board"); },
         [](ScriptDriver& d, const ScriptArgument& a) { d.Find(Word(a)); }},
        {"solve", [](std::string_view t) { return Nothing(t, "solve"); },
         [](ScriptDriver& d, const ScriptArgument&) { d.Solve(); }},
        {"fail", [](std::string_view t) { return Nothing(t, "fail"); },
         [](ScriptDriver& d, const ScriptArgument&) { d.Fail(); }},
        {"wait", Seconds, [](ScriptDriver& d, const ScriptArgument& a) { d.Wait(std::get<double>(a)); }},
        {"clock", Clock,
         [](ScriptDriver& d, const ScriptArgument& a) { d.MoveClock(std::get<ClockMove>(a)); }},
        {"back", [](std::string_view t) { return Nothing(t, "back"); },
         [](ScriptDriver& d, const ScriptArgument&) { d.Back(); }},
        {"key", KeyName, [](ScriptDriver& d, const ScriptArgument& a) { d.Key(*Engine::KeyNamed(Word(a))); }},
        {"screen", ScreenSize,
         [](ScriptDriver& d, const ScriptArgument& a) {
             // ScreenSize wrote this text, so the 'x' is there and both halves are numbers. Whole
             // numbers up to 16384 are exact in a float, which lets ScriptDriver::Screen cast them
             // back to int and compare.
             const std::string& size = Word(a);
             size_t x = size.find('x');
             d.Screen({std::stof(size.substr(0, x)), std::stof(size.substr(x + 1))});
         }},
        {"window", WindowChange,
         [](ScriptDriver& d, const ScriptArgument& a) {
             using Change = Engine::Device::WindowChange;
             const std::string& what = Word(a);
             d.Window(what == "hide" ? Change::Hidden
                      : what == "show" ? Change::Shown
                      : what == "unfocus" ? Change::FocusLost
                                          : Change::FocusGained);
         }},
        {"state", [](std::string_view t) { return Nothing(t, "state"); },
         [](ScriptDriver& d, const ScriptArgument&) { d.State(); }},
        {"sounds", [](std::string_view t) { return Nothing(t, "sounds"); },
         [](ScriptDriver& d, const ScriptArgument&) { d.Sounds(); }},
        {"text", [](std::string_view t) { return Text(t, "text", "TARGET: an object path or name"); },
         [](ScriptDriver& d, const ScriptArgument& a) { d.Text(Word(a)); }},
        {"shown", [](std::string_view t) { return Text(t, "shown", "TARGET: an object path or name"); },
         [](ScriptDriver& d, const ScriptArgument& a) { d.Shown(Word(a)); }},
        {"shot", [](std::string_view t) { return Text(t, "shot", "PATH for the PNG"); },
         [](ScriptDriver& d, const ScriptArgument& a) { d.Shot(Word(a)); }},
        {"restart", [](std::string_view t) { return Nothing(t, "restart"); },
         [](ScriptDriver& d, const ScriptArgument&) { d.Restart(); }},
        {"log", [](std::string_view t) { return Text(t, "log", "TEXT to look for"); },
         [](ScriptDriver& d, const ScriptArgument& a) { d.ExpectLog(Word(a)); }},
        {"disk", DiskState, [](ScriptDriver& d, const ScriptArgument& a) { d.Disk(Word(a)); }},
    };
    return commands;
}

}  // namespace Wordgrove
