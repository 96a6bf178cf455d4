// Until the game screens exist, `wordgrove` shows a generated board in the terminal.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "puzzle/BoardCreator.h"
#include "puzzle/WordText.h"

namespace {

const char* SAMPLE_WORDS =
    "cat\ndog\nowl\nyak\nfox\nemu\nbear\ndeer\nfrog\ngoat\nlion\nmole\nseal\nswan\nwolf\n"
    "zebra\ncamel\neagle\nhorse\nkoala\nllama\notter\npanda\nshark\ntiger\nwhale\n"
    "badger\nbeaver\ndonkey\nfalcon\nferret\niguana\njaguar\nmonkey\nparrot\nrabbit\nturtle\n"
    "sea lion\npolar bear\nguinea-pig\nbuffalo\ncheetah\ndolphin\ngiraffe\nhamster\nleopard\n";

int Usage() {
    std::fprintf(stderr, "usage: wordgrove [--seed N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Game::Random random;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: wordgrove [--seed N]\nPrints a generated 11 x 11 board.\n");
            return 0;
        }
        if (arg != "--seed" || i + 1 >= argc) return Usage();
        char* end = nullptr;
        long seed = std::strtol(argv[++i], &end, 10);
        if (*argv[i] == '\0' || *end != '\0' || seed < INT32_MIN || seed > INT32_MAX) return Usage();
        random = Game::Random(static_cast<int32_t>(seed));
    }

    auto words = Game::WordSource::FromText(SAMPLE_WORDS);
    Game::Board board = Game::BoardCreator::CreateBoard(words, {11, 11, 12, 10, 3}, random);

    for (const auto& row : board.BoardCharacters) {
        std::string line;
        for (char16_t cell : row) line += Game::ToUtf8(cell) + " ";
        std::printf("  %s\n", line.c_str());
    }
    std::printf("\n");
    for (const auto& word : board.UsedWords) std::printf("  %s\n", word.c_str());
    return 0;
}
