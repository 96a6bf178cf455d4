#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Tool {

// A subcommand of wordgrove-tool. Each lives in its own source file and
// registers itself with a static `Tool::Registration`.
struct Command {
    std::string name;
    std::string summary;
    std::string usage;  // printed by `wordgrove-tool NAME --help`
    int (*run)(const std::vector<std::string>& args);  // args after the name
};

// Exit codes shared by every subcommand.
constexpr int EXIT_OK = 0;
constexpr int EXIT_ERROR = 1;
constexpr int EXIT_USAGE = 2;

struct Registration {
    explicit Registration(Command command);
};

const std::vector<Command>& Commands();

// Prints "wordgrove-tool NAME: MESSAGE" and the usage line to standard error; returns EXIT_USAGE.
int UsageError(const Command& command, const std::string& message);

// True when args hold --help or -h.
bool WantsHelp(const std::vector<std::string>& args);

// A whole 32-bit decimal integer, or nothing (empty, trailing characters, out of range).
std::optional<int32_t> ParseInt(const std::string& text);

// The whole content of a file, "-" being standard input; nothing, with why in error, for a
// folder, a missing or an unreadable file.
std::optional<std::string> ReadWhole(const std::string& path, std::string& error);
// The same for a command's input: a failure is printed as "wordgrove-tool NAME: cannot read …".
std::optional<std::string> ReadInput(const Command& command, const std::string& path);

// The checks of validate-content on the resources folder of Engine::Paths, reported to out;
// the number of problems found.
int CheckContent(std::ostream& out);

}  // namespace Tool
