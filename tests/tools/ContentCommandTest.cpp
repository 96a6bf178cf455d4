#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

const std::string RESOURCES = WG_RESOURCES_PATH;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the first `from` in a file; the test fails when it is not there.
void Plant(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = Read(path);
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << path;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(ValidateContent, ShippedContentIsSound) {
    ToolRun tool;
    auto r = tool({"validate-content"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("content is sound"), std::string::npos);
}

TEST(ValidateContent, ReportsEachPlantedFault) {
    ToolRun tool;
    fs::path copy = tool.File("Resources");
    fs::copy(RESOURCES, copy, fs::copy_options::recursive);
    Plant(copy / "kr" / "ScriptText.json", "\"Ad_not_ready\"", "\"Ad_not_ready_gone\"");
    Plant(copy / "Config" / "Levels.json", "[\"c\", \"a\", \"t\", \"m\", \"p\"]", "[\"x\", \"a\", \"t\", \"m\", \"p\"]");
    std::ofstream(copy / "Themes" / "ANIMAL.txt", std::ios::app) << "b@d\nox\n";
    Plant(copy / "Theme.atlas.json", "\"FOOTBALL\"", "\"FOOTBALL_OLD\"");
    // The chapter label without its localized face, and the tip's text element renamed.
    Plant(copy / "UI" / "GameBoard.tpl.json", R"("color": "#2B2D42", "raycastTarget": false},
          {"component": "TextHelper"}
        ]},
       {"name": "ProgressBar")", R"("color": "#2B2D42", "raycastTarget": false}
        ]},
       {"name": "ProgressBar")");
    Plant(copy / "UI" / "CommonTip.tpl.json", "{\"name\": \"Content\"", "{\"name\": \"Message\"");

    auto r = tool({"validate-content", "--resources", copy.string()});
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    for (const char* expected : {"key Ad_not_ready (used by the game's code) is missing from kr",
                                 "level 1: 'cat' reads 'xat' along its place", "ANIMAL.txt line", "'b@d' is not a word",
                                 "'ox' has 2 letters", "theme FOOTBALL has no picture in the Theme atlas",
                                 "UI/GameBoard FinishedBlock/ProgressText in zh: Fonts/GroveRounded-Bold lacks",
                                 "UI/GameBoard FinishedBlock/ProgressText in kr: Fonts/GroveRounded-Bold lacks",
                                 "UI/CommonTip has no text element Content for the game's code"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

TEST(LevelCommand, PrintsShippedLevelsAndRefusesOthers) {
    ToolRun tool;
    for (const char* level : {"1", "37", "500"}) {
        auto r = tool({"level", level});
        EXPECT_EQ(r.code, 0) << level << r.err;
        EXPECT_EQ(r.out.rfind("{\"row_size\":", 0), 0u) << r.out;
    }
    auto pretty = tool({"level", "1", "--pretty"});
    EXPECT_NE(pretty.out.find("\n"), pretty.out.size() - 1) << "pretty output spans lines";
    EXPECT_EQ(tool({"level", "100000"}).code, 1);
    EXPECT_EQ(tool({"level", "one"}).code, 2);
}

}  // namespace
