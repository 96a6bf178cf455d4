#include <charconv>
#include <cstdio>
#include <iostream>

#include "Command.h"

namespace Tool {

namespace {
std::vector<Command>& Registry() {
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

std::optional<int32_t> ParseInt(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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
        return Tool::EXIT_OK;
    }
    for (const auto& command : Tool::Commands()) {
        if (command.name != args[0]) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        if (Tool::WantsHelp(rest)) {
            std::cout << command.usage << "\n";
            return Tool::EXIT_OK;
        }
        return command.run(rest);
    }
    std::cerr << "wordgrove-tool: unknown command '" << args[0] << "'\n";
    Tool::PrintOverview(stderr);
    return Tool::EXIT_USAGE;
}
