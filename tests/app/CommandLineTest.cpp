// The program started with command lines it cannot carry out: each ends at once with a
// status that is not 0 and a line that names the fault, before any game is played.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/support/ProgramRun.h"

namespace {

TEST(CommandLine, ARunThatCannotDoWhatItWasAskedStopsWithAReason) {
    TestSupport::ProgramRun game(WG_GAME_PATH);
    std::filesystem::create_directories(game.File("scripts"));
    std::filesystem::create_directories(game.File("no-plugins"));
    const std::string data = game.File("data");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"--backend", "http://"}, 2, "--backend wants"},
        {{"--backend", "https:///api"}, 2, "--backend wants"},
        {{"--backend", "http://127.0.0.1:8765 --headless"}, 2, "--backend wants"},
        {{"--backend", "http://127.0.0.1:\t8765"}, 2, "--backend wants"},
        {{"--headless", "--script", game.File("scripts")}, 1, "it is a folder"},
        {{"--headless", "--script", game.File("missing.script")}, 1, "cannot read the script"},
        // The bridge's VM starts, but the plug-ins' classes are not on the class path.
        {{"--headless", "--frames", "1", "--java-bridge", game.File("no-plugins")}, 1,
         "no class com.tessel.NativePluginBase"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data});
        // A VM loaded at run time hides its thread-local storage from the leak checker.
        auto run = game.Into(game.File(".stdout"), args, "", {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
                                                              "SDL_VIDEODRIVER=dummy"});
        EXPECT_EQ(run.code, c.code) << c.args.back() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args.back() << ": " << run.err;
        EXPECT_EQ(run.out.find("state:"), std::string::npos) << c.args.back();
    }
}

}  // namespace
