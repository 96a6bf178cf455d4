#include <cstdint>
#include <exception>
#include <iostream>
#include <map>
#include <optional>

#include "Command.h"
#include "json/Json.h"
#include "puzzle/BoardCreator.h"

namespace Tool {

namespace {

const char* USAGE =
    "usage: wordgrove-tool board --words FILE --rows R --cols C --count N --min A --max B [--seed S] [--pretty]\n"
    "Generates a board from a word list (one entry per line) and prints its JSON form.\n"
    "Words of A to B letters are admitted; without --seed the source is seeded from the uptime clock.\n"
    "R and C are 0 to 200, N is 1 or more, 1 <= A <= B. FILE holds at most 1,000,000 entries.\n"
    "Exit status: 0 with the board printed, also when fewer than N words fit (standard error says\n"
    "how many were placed); 1, printing nothing, when none of the words fits; 2 for bad arguments.";

constexpr int32_t MAX_SIDE = 200;
// Far above any theme list; generation stays well under a second at this size.
constexpr std::size_t MAX_WORDS = 1'000'000;

std::size_t CountEntries(const std::string& text) {
    std::size_t entries = 0;
    bool inEntry = false;
    for (char c : text) {
        bool end = c == '\n' || c == '\r';
        if (!end && !inEntry) ++entries;
        inEntry = !end;
    }
    return entries;
}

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
    if (numbers["--count"] < 1) return UsageError(COMMAND, "--count must be 1 or more");
    if (numbers["--min"] < 1) return UsageError(COMMAND, "--min must be 1 or more");
    if (numbers["--max"] < numbers["--min"]) return UsageError(COMMAND, "--max must not be below --min");

    const std::string& path = values["--words"];
    auto text = ReadInput(COMMAND, path);
    if (!text) return EXIT_ERROR;
    const std::size_t entries = CountEntries(*text);
    if (entries == 0) return UsageError(COMMAND, "--words " + path + " holds no words");
    if (entries > MAX_WORDS)
        return UsageError(COMMAND, "--words " + path + " holds " + std::to_string(entries) + " entries; the limit is " +
                                       std::to_string(MAX_WORDS));

    try {
        Game::WordSource words = Game::WordSource::FromText(*text);
        Game::BoardCreateConfig config{numbers["--rows"], numbers["--cols"], numbers["--count"], numbers["--max"],
                                       numbers["--min"]};
        Game::Random random = numbers.count("--seed") ? Game::Random(numbers["--seed"]) : Game::Random();
        Game::Board board = Game::BoardCreator::Ins().CreateBoard(words, config, random);
        const auto placed = board.UsedWords.size();
        if (placed == 0) {
            std::cerr << "wordgrove-tool board: none of the words fits a " << config.BoardRowSize << " x " << config.BoardColSize
                      << " board with " << config.WordLengthMin << " to " << config.WordLengthMax << " letters; no board\n";
            return EXIT_ERROR;
        }
        if (placed < static_cast<std::size_t>(config.WordCount))
            std::cerr << "wordgrove-tool board: placed " << placed << " of the " << config.WordCount << " words asked for\n";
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
