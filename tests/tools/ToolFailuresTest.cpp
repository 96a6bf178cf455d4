#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

const std::string RESOURCES = WG_RESOURCES_PATH;
const std::string WORDS = RESOURCES + "/Themes/ANIMAL.txt";

TEST(ToolFailures, OutputThatCannotBeWrittenIsAFailure) {
    ToolRun tool;
    tool({"prefs", "--data-dir", tool.Folder(), "--resources", RESOURCES, "set", "int", "diamondNum", "320"});
    ASSERT_EQ(tool({"bundle", "create", "--root", RESOURCES, tool.File("b.bundle"), "Themes/ANIMAL.txt"}).code, 0);
    const std::vector<std::vector<std::string>> commands = {
        {"--help"},
        {"board", "--help"},
        {"board", "--words", WORDS, "--rows", "6", "--cols", "6", "--count", "4", "--min", "3", "--max", "6", "--seed", "1"},
        {"level", "1", "--resources", RESOURCES},
        {"json", RESOURCES + "/Config/GameConfig.json"},
        {"prefs", "--data-dir", tool.Folder(), "--resources", RESOURCES, "get", "int", "diamondNum"},
        {"bundle", "list", tool.File("b.bundle")},
        {"validate-content", "--resources", RESOURCES},
    };
    for (const auto& args : commands) {
        auto normal = tool(args);
        EXPECT_EQ(normal.code, 0) << args[0] << ": " << normal.err;
        EXPECT_FALSE(normal.out.empty()) << args[0];
        auto full = tool.Into("/dev/full", args);
        EXPECT_EQ(full.code, 1) << args[0];
        EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << args[0] << ": " << full.err;
    }
}

TEST(ToolFailures, InputsThatAreNotReadableFilesAreNamedAndRefused) {
    ToolRun tool;
    fs::create_directories(tool.File("folder"));
    for (const std::string& input : {tool.File("folder"), tool.File("missing.json")}) {
        for (const std::vector<std::string>& args : {std::vector<std::string>{"json", input},
                                                     {"des", "encrypt", input},
                                                     {"board", "--words", input, "--rows", "5", "--cols", "5", "--count",
                                                      "3", "--min", "3", "--max", "5"}}) {
            auto result = tool(args);
            EXPECT_EQ(result.code, 1) << args[0] << " " << input;
            EXPECT_NE(result.err.find("cannot read " + input), std::string::npos) << args[0] << ": " << result.err;
        }
    }
}

TEST(ToolFailures, BoardRefusesArgumentsThatMakeNoBoard) {
    ToolRun tool;
    std::ofstream(tool.File("empty.txt")) << "\n\n";
    {
        std::ofstream big(tool.File("big.txt"));
        for (int i = 0; i < 1'000'001; ++i) big << "w" << i << "\n";
    }
    struct Case {
        std::vector<std::string> change;  // pairs replacing the defaults below
        const char* named;
    } cases[] = {
        {{"--count", "-5"}, "--count"},
        {{"--count", "0"}, "--count"},
        {{"--min", "9", "--max", "2"}, "--max"},
        {{"--min", "0"}, "--min"},
        {{"--rows", "201"}, "--rows"},
        {{"--words", tool.File("empty.txt")}, "holds no words"},
        {{"--words", tool.File("big.txt")}, "the limit is 1000000"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> values = {{"--words", WORDS}, {"--rows", "6"}, {"--cols", "6"},
                                                     {"--count", "4"},   {"--min", "3"},   {"--max", "6"}};
        for (std::size_t i = 0; i + 1 < c.change.size(); i += 2) values[c.change[i]] = c.change[i + 1];
        std::vector<std::string> args = {"board"};
        for (const auto& [name, value] : values) args.insert(args.end(), {name, value});
        auto result = tool(args);
        EXPECT_EQ(result.code, 2) << c.named;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << c.named << ": " << result.err;
        EXPECT_TRUE(result.out.empty()) << c.named;
    }
}

TEST(ToolFailures, BoardSaysWhenTheWordsAskedForDoNotFit) {
    ToolRun tool;
    std::ofstream(tool.File("long.txt")) << "elephant\ncrocodile\n";
    std::ofstream(tool.File("two.txt")) << "cat\ndog\n";
    struct Case {
        std::string words, rows, count;
        int code;
        const char* says;
        bool printsBoard;
    } cases[] = {
        {tool.File("long.txt"), "4", "2", 1, "none of the words fits a 4 x 4 board", false},
        {tool.File("two.txt"), "6", "4", 0, "placed 2 of the 4 words asked for", true},
    };
    for (const auto& c : cases) {
        auto result = tool({"board", "--words", c.words, "--rows", c.rows, "--cols", c.rows, "--count", c.count, "--min",
                            "3", "--max", "12", "--seed", "1"});
        EXPECT_EQ(result.code, c.code) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.out.find("\"used_words\"") != std::string::npos, c.printsBoard) << result.out;
    }
}

TEST(ToolFailures, BundleCreateWritesOnlyToARegularFileOrANewName) {
    ToolRun tool;
    ASSERT_EQ(mkfifo(tool.File("fifo").c_str(), 0600), 0);
    fs::create_directories(tool.File("folder"));
    fs::create_symlink(WORDS, tool.File("link"));
    for (const std::string& out : {tool.File("fifo"), tool.File("folder"), tool.File("link"), std::string("/dev/null")}) {
        auto result = tool({"bundle", "create", "--root", RESOURCES, out, "Themes/ANIMAL.txt"});
        EXPECT_EQ(result.code, 1) << out;
        EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << out << ": " << result.err;
    }
    EXPECT_TRUE(fs::is_fifo(tool.File("fifo")));
    EXPECT_TRUE(fs::is_symlink(tool.File("link")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    std::ofstream(tool.File("old.bundle")) << "an older bundle";
    EXPECT_EQ(tool({"bundle", "create", "--root", RESOURCES, tool.File("old.bundle"), "Themes/ANIMAL.txt"}).code, 0);
    EXPECT_EQ(tool({"bundle", "list", tool.File("old.bundle")}).code, 0);
    // Nothing is left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(tool.Folder())) files += entry.path().filename().string().starts_with(".old");
    EXPECT_EQ(files, 0);
}

}  // namespace
