#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>

#include "Command.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "game/GameController.h"
#include "json/Json.h"

namespace Tool {

namespace {

const char* USAGE =
    "usage: wordgrove-tool level N [--pretty] [--resources DIR]\n"
    "Prints the JSON form of level N's board, built from the shipped content as the game builds it.\n"
    "DIR replaces assets/Resources.";

int Run(const std::vector<std::string>& args);

const Command COMMAND{"level", "print the board of a level of the shipped content", USAGE, &Run};

int Run(const std::vector<std::string>& args) {
    std::optional<int32_t> index;
    bool pretty = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--pretty") {
            pretty = true;
        } else if (a == "--resources") {
            if (i + 1 >= args.size()) return UsageError(COMMAND, "--resources needs a folder");
            Engine::Paths::SetResourcesPath(args[++i]);
        } else if (!index) {
            index = ParseInt(a);
            if (!index) return UsageError(COMMAND, "N must be a level number, not '" + a + "'");
        } else {
            return UsageError(COMMAND, "unknown argument '" + a + "'");
        }
    }
    if (!index) return UsageError(COMMAND, "missing level number");

    try {
        Game::GameController controller;
        controller.LoadCatalogue();
        auto found = controller.LevelsMap.find(*index);
        if (found == controller.LevelsMap.end() || found->second.get() == controller.MaxLevel()) {
            std::cerr << "wordgrove-tool level: no level " << *index << " (the content has levels "
                      << controller.LevelsMap.begin()->first << " to " << controller.MaxLevelIndex - 1 << ")\n";
            return EXIT_ERROR;
        }
        auto json = controller.GetBoardByLevel(*found->second).ToJson();
        std::cout << (pretty ? json->ToFormatString() : json->ToString()) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "wordgrove-tool level: " << e.what() << "\n";
        return EXIT_ERROR;
    }
    return EXIT_OK;
}

Registration registration(COMMAND);
}  // namespace

}  // namespace Tool
