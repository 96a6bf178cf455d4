/*
 * Turns a text key into display text. ToLocalized finds the raw text in LocalizedDict, runs it
 * through Format only when arguments are given, and last restores line breaks from their
 * placeholder. Format walks its input once with a shared index that ReadNumber and SkipSpaces move
 * forward, and reports bad input with FormatError. ToLocalized catches that error, so callers of
 * the lookup get some text back, while direct callers of Format must handle it themselves.
 */
#include "infra/localization/LocalizedUtil.h"


#include "engine/core/Log.h"
#include "infra/localization/LocalizedDict.h"

namespace LumoPlugin::Localization {

namespace {

// Replaces from left to right without rescanning what it inserted. The search text must not be
// empty, or start would never advance and the loop would not end.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        size_t hit = text.find(from, start);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(start, hit - start)).append(to);
        start = hit + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// A bounded width keeps a hostile "{0,999999999}" from asking for a huge string.
constexpr int MAX_NUMBER = 1000000;

// Needs at least one digit at i and leaves i on the first character after the number.
int ReadNumber(std::string_view format, size_t& i) {
    if (i >= format.size() || format[i] < '0' || format[i] > '9') throw FormatError("Input string was not in a correct format.");
    int value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + (format[i] - '0');
        // Checked after every digit, so value is below 1000000 before each multiplication and
        // cannot overflow an int. "1000000" fails on its seventh digit. The limit holds for
        // argument indexes as well as widths.
        if (value >= MAX_NUMBER) throw FormatError("Input string was not in a correct format.");
        ++i;
    }
    return value;
}

void SkipSpaces(std::string_view format, size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
}

}  // namespace

// Copies plain characters and expands each item in braces. With "{0,-4}|" and an argument that
// formats to "ab", index is 0, width 4 and left true; pad is 2, so the result is "ab", two spaces
// and "|".
std::string LocalizedUtil::Format(std::string_view format, const std::vector<FormatArg>& args) {
    const FormatError bad("Input string was not in a correct format.");
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw bad;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        SkipSpaces(format, i);
        int index = ReadNumber(format, i);
        SkipSpaces(format, i);
        int width = 0;
        bool left = false;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            width = ReadNumber(format, i);
            SkipSpaces(format, i);
        }
        std::string spec;
        if (i < format.size() && format[i] == ':') {
            ++i;
            // The spec ends at the first closing brace and may not contain an opening one, so
            // neither brace can be part of it.
            while (i < format.size() && format[i] != '}') {
                if (format[i] == '{') throw bad;
                spec += format[i++];
            }
        }
        if (i >= format.size() || format[i] != '}') throw bad;
        ++i;
        // Checked only once the item's syntax has passed, so a malformed item reports its format
        // even when its index is also too high. With one argument, "{1}" fails here.
        if (index >= static_cast<int>(args.size())) {
            throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        }
        std::string value = args[static_cast<size_t>(index)].Format(spec);
        // Zero or negative when the value already fills the width; the value is then written
        // whole, never cut.
        int pad = width - static_cast<int>(value.size());
        if (pad > 0 && !left) out.append(static_cast<size_t>(pad), ' ');
        out += value;
        if (pad > 0 && left) out.append(static_cast<size_t>(pad), ' ');
    }
    return out;
}

std::string LocalizedUtil::ToLocalized(std::string_view key) { return ToLocalized(key, {}); }

std::string LocalizedUtil::ToLocalized(std::string_view key, const std::vector<FormatArg>& args) {
    const std::string* text = LocalizedDict::Ins().Find(key);
    std::string result;
    if (text) {
        result = *text;
        if (!args.empty()) {
            try {
                result = Format(*text, args);
            } catch (const FormatError& error) {
                // A broken translation shows its raw text rather than nothing.
                Engine::Log::Error("本地化字符串格式错误:" + std::string(key) + " " + error.what());
            }
        }
    }
    // An empty result counts as missing, whether the key is absent, its text is empty or
    // formatting produced nothing. In each case the key is logged and shown.
    if (!result.empty()) return RecoverNewLine(result);
    Engine::Log::Error("没有找到相应的本地化字符串:" + std::string(key));
    return std::string(key);
}

std::string LocalizedUtil::RecoverNewLine(std::string_view text) { return ReplaceAll(text, NEWLINE_PLACEHOLDER, "\r\n"); }

std::string LocalizedUtil::ReplaceNewLine(std::string_view text) {
    // CR LF goes first: replacing "\n" first would turn "a\r\nb" into "a\r$$$b". A lone "\n" also
    // becomes the placeholder, so RecoverNewLine gives it back as CR LF.
    return ReplaceAll(ReplaceAll(text, "\r\n", NEWLINE_PLACEHOLDER), "\n", NEWLINE_PLACEHOLDER);
}

}  // namespace LumoPlugin::Localization
