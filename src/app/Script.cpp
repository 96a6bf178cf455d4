/*
 * Turns script text into a list of commands with their arguments already parsed, or throws
 * ScriptError with the number of the first bad line. Each line is trimmed, split at its first
 * blank and looked up in the command table, whose parse function reads the rest.
 */
#include "app/Script.h"

#include <algorithm>

namespace Wordgrove {

namespace {

// '\r' counts as blank, so files with Windows line ends parse alike.
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

const ScriptCommand* ScriptCommand::Named(std::string_view name) {
    const auto& all = All();
    auto it = std::find_if(all.begin(), all.end(), [name](const ScriptCommand& c) { return name == c.name; });
    return it == all.end() ? nullptr : &*it;
}

Script ParseScript(std::string_view text) {
    Script script;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The last line may lack a newline; npos + 1 would be 0, removing nothing and looping
        // forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;

        size_t space = line.find_first_of(" \t");
        std::string_view name = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
        const ScriptCommand* command = ScriptCommand::Named(name);
        if (!command) throw ScriptError(number, "unknown command \"" + std::string(name) + "\"");
        try {
            script.push_back({number, command, command->parse(rest)});
        } catch (const std::invalid_argument& e) {
            throw ScriptError(number, e.what());
        }
    }
    return script;
}

}  // namespace Wordgrove
