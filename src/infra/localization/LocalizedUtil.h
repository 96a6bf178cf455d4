#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "infra/localization/FormatArg.h"

namespace LumoPlugin::Localization {

// A composite format that cannot be applied: an unmatched brace, or an argument
// number beyond the arguments given.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one text lookup every screen uses.
class LocalizedUtil {
public:
    static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";

    // The key's text with line breaks restored, or the key itself (logged) when
    // no table holds it. Without arguments the text is not formatted, braces and all.
    static std::string ToLocalized(std::string_view key);
    static std::string ToLocalized(std::string_view key, const std::vector<FormatArg>& args);
    static std::string T(std::string_view key) { return ToLocalized(key); }
    static std::string T(std::string_view key, const std::vector<FormatArg>& args) { return ToLocalized(key, args); }

    // "$$$" → CR LF, and back when texts are exported.
    static std::string RecoverNewLine(std::string_view text);
    static std::string ReplaceNewLine(std::string_view text);

    // "{0}", "{1,-4}", "{0:00}"; "{{" and "}}" stand for braces. Raises FormatError.
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);
};

}  // namespace LumoPlugin::Localization
