/*
 * Dispatches the first command-line argument to a registered command and turns the result into the
 * process exit status. Registration objects fill one shared list, which main searches by name
 * before passing the remaining arguments to that command's run. Successful help output and command
 * results go through Finish, so a failed write can still change the status. The remaining
 * functions are helpers for reading input, parsing integers and reporting usage errors.
 */
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "Command.h"

namespace Tool {

namespace {
std::vector<Command>& Registry() {
    // Built on the first call, so a Registration constructed during static initialisation finds a
    // live list whatever order the source files initialise in.
    static std::vector<Command> commands;
    return commands;
}

void PrintOverview(std::FILE* out) {
    std::fprintf(out, "usage: wordgrove-tool COMMAND [ARGS]\n\nCommands:\n");
    for (const auto& c : Commands()) std::fprintf(out, "  %-18s %s\n", c.name.c_str(), c.summary.c_str());
    std::fprintf(out, "\nRun 'wordgrove-tool COMMAND --help' for the arguments of one command.\n");
}
}  // namespace

Registration::Registration(Command command) { Registry().push_back(std::move(command)); }

const std::vector<Command>& Commands() { return Registry(); }

int UsageError(const Command& command, const std::string& message) {
    std::cerr << "wordgrove-tool " << command.name << ": " << message << "\n" << command.usage << "\n";
    return EXIT_USAGE;
}

bool WantsHelp(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

std::optional<std::string> ReadWhole(const std::string& path, std::string& error) {
    std::FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    std::size_t n;
    // Cleared so that an older error is not reported as the cause of a failed read.
    errno = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    // A folder opens, then fails on the first read with EISDIR.
    bool failed = std::ferror(file);
    // The message is taken before fclose, which may change errno.
    if (failed) error = errno ? std::strerror(errno) : "read error";
    if (file != stdin) std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

std::optional<std::string> ReadInput(const Command& command, const std::string& path) {
    std::string error;
    auto text = ReadWhole(path, error);
    if (!text)
        std::cerr << "wordgrove-tool " << command.name << ": cannot read " << (path == "-" ? "standard input" : path)
                  << ": " << error << "\n";
    return text;
}

// What was printed must have reached standard output: output into a full disk or a closed
// pipe is a failure, not a success.
int Finish(int status) {
    // Goes before fflush because cout may pass its bytes into the buffer of stdout.
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "wordgrove-tool: cannot write standard output: %s\n", std::strerror(errno));
        // A command's own failure status is kept; only EXIT_OK is replaced.
        return status == EXIT_OK ? EXIT_ERROR : status;
    }
    return status;
}

std::optional<int32_t> ParseInt(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12x" parses as 12 but stops at the x, so it is rejected.
    // So are "+5", " 5" and the out-of-range "2147483648".
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace Tool

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Tool::PrintOverview(stderr);
        return Tool::EXIT_USAGE;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        Tool::PrintOverview(stdout);
        return Tool::Finish(Tool::EXIT_OK);
    }
    for (const auto& command : Tool::Commands()) {
        if (command.name != args[0]) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // Checked before run, so a help flag anywhere after the name keeps the command from
        // running.
        if (Tool::WantsHelp(rest)) {
            std::cout << command.usage << "\n";
            return Tool::Finish(Tool::EXIT_OK);
        }
        return Tool::Finish(command.run(rest));
    }
    std::cerr << "wordgrove-tool: unknown command '" << args[0] << "'\n";
    Tool::PrintOverview(stderr);
    return Tool::EXIT_USAGE;
}
