#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <optional>

#include "Command.h"
#include "infra/json/Json.h"
#include "puzzle/BoardCreator.h"

namespace Tool {

namespace {

const char* USAGE =
    "usage: wordgrove-tool board --words FILE --rows R --cols C --count N --min A --max B [--seed S] [--pretty]\n"
    "Generates a board from a word list (one entry per line) and prints its JSON form.\n"
    "Words of A to B letters are admitted; without --seed the source is seeded from the uptime clock.\n"
    "R and C are 0 to 200.";

constexpr int32_t MAX_SIDE = 200;

int Run(const std::vector<std::string>& args);

const Command COMMAND{"board", "generate a board and print its JSON form", USAGE, &Run};

int Run(const std::vector<std::string>& args) {
    const char* required[] = {"--words", "--rows", "--cols", "--count", "--min", "--max"};
    std::map<std::string, std::string> values;
    bool pretty = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--pretty") {
            pretty = true;
            continue;
        }
        bool known = a == "--seed";
        for (const char* r : required) known = known || a == r;
        if (!known) return UsageError(COMMAND, "unknown argument '" + a + "'");
        if (i + 1 >= args.size()) return UsageError(COMMAND, a + " needs a value");
        values[a] = args[++i];
    }
    for (const char* r : required)
        if (!values.count(r)) return UsageError(COMMAND, std::string("missing ") + r);

    std::map<std::string, int32_t> numbers;
    for (const auto& [name, text] : values) {
        if (name == "--words") continue;
        auto number = ParseInt(text);
        if (!number) return UsageError(COMMAND, name + " needs a 32-bit integer, not '" + text + "'");
        numbers[name] = *number;
    }
    for (const char* side : {"--rows", "--cols"})
        if (numbers[side] < 0 || numbers[side] > MAX_SIDE)
            return UsageError(COMMAND, std::string(side) + " must be 0 to " + std::to_string(MAX_SIDE));

    const std::string& path = values["--words"];
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    std::string text;
    if (file) text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad()) {
        std::cerr << "wordgrove-tool board: cannot read '" << path << "'\n";
        return EXIT_ERROR;
    }

    try {
        Game::WordSource words = Game::WordSource::FromText(text);
        Game::BoardCreateConfig config{numbers["--rows"], numbers["--cols"], numbers["--count"], numbers["--max"],
                                       numbers["--min"]};
        Game::Random random = numbers.count("--seed") ? Game::Random(numbers["--seed"]) : Game::Random();
        Game::Board board = Game::BoardCreator::CreateBoard(words, config, random);
        auto json = board.ToJson();
        std::cout << (pretty ? json->ToFormatString() : json->ToString()) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "wordgrove-tool board: " << e.what() << "\n";
        return EXIT_ERROR;
    }
    return EXIT_OK;
}

Registration registration(COMMAND);
}  // namespace

}  // namespace Tool
