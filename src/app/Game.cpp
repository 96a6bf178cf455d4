#include "app/Game.h"

#include <cstdio>
#include <string>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "puzzle/BoardCreator.h"
#include "puzzle/WordText.h"

namespace {

const char* SAMPLE_WORDS =
    "cat\ndog\nowl\nyak\nfox\nemu\nbear\ndeer\nfrog\ngoat\nlion\nmole\nseal\nswan\nwolf\n"
    "zebra\ncamel\neagle\nhorse\nkoala\nllama\notter\npanda\nshark\ntiger\nwhale\n"
    "badger\nbeaver\ndonkey\nfalcon\nferret\niguana\njaguar\nmonkey\nparrot\nrabbit\nturtle\n"
    "sea lion\npolar bear\nguinea-pig\nbuffalo\ncheetah\ndolphin\ngiraffe\nhamster\nleopard\n";

int PrintBoard(const Wordgrove::Options& options) {
    Game::Random random = options.seed ? Game::Random(*options.seed) : Game::Random();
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

}  // namespace

int RunGame(Engine::App& app, const Wordgrove::Options& options) {
    if (!Engine::Resources::Load<Engine::Template>("Scenes/Menu")) {
        Engine::Log::Error("Game: the first scene Scenes/Menu is missing");
        return PrintBoard(options);
    }
    app.GetWorld().LoadSceneNow("Menu");
    return app.Run();
}
