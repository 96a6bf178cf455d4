/*
 * Checks the script parser on its own, without a session or driver. Good text becomes a list of
 * commands with typed arguments and source line numbers; one bad line makes the whole parse throw
 * a ScriptError with its number and reason.
 */
#include <gtest/gtest.h>

#include "app/Script.h"

namespace Wordgrove {
namespace {

TEST(Script, ReadsEveryCommandWithItsArgument) {
    // The text mixes in comments, blank lines, a carriage return and stray spaces, none of which
    // may reach an argument. The single space inside "sea lion" has to survive.
    Script script = ParseScript(
        "# a comment\n"
        "\n"
        "tap HallBoard/LevelBtn\r\n"
        "   find  sea lion  \n"
        "wait 0.5\n"
        "  # indented comment\n"
        "clock +3d\n"
        "clock -90m\n"
        "clock 2026-12-31T23:59:30\n"
        "buttons\n"
        "scroll ThemeBoard/List  -2.5\n"
        "log 加载存档数据花费\n"
        "shot out/hall.png\n"
        "swipe TutorialDialog/Panel/Pages  left\n"
        "swipe Pages up\n"
        "sounds");
    // Sixteen lines less two comments and a blank one. This has to stop the test on a mismatch,
    // since the loop below indexes the expected table by the script's size.
    ASSERT_EQ(script.size(), 13u);
    struct Expected {
        int line;
        const char* command;
        ScriptArgument argument;
    } expected[] = {
        {3, "tap", std::string("HallBoard/LevelBtn")},
        {4, "find", std::string("sea lion")},
        {5, "wait", 0.5},
        {7, "clock", ClockMove{3 * 86400000LL, std::nullopt}},
        {8, "clock", ClockMove{-90 * 60000LL, std::nullopt}},
        {9, "clock", ClockMove{0, Engine::DateTime{2026, 12, 31, 23, 59, 30, 0, 4}}},
        {10, "buttons", std::monostate{}},
        {11, "scroll", ScrollMove{"ThemeBoard/List", -2.5}},
        {12, "log", std::string("加载存档数据花费")},
        {13, "shot", std::string("out/hall.png")},
        {14, "swipe", SwipeMove{"TutorialDialog/Panel/Pages", -1, 0}},
        {15, "swipe", SwipeMove{"Pages", 0, 1}},
        {16, "sounds", std::monostate{}},
    };
    for (size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(script[i].number, expected[i].line);
        EXPECT_STREQ(script[i].command->name, expected[i].command) << "line " << expected[i].line;
        EXPECT_EQ(script[i].argument, expected[i].argument) << "line " << expected[i].line;
    }
    // A script with nothing to run is valid and gives an empty list.
    EXPECT_TRUE(ParseScript("").empty());
    EXPECT_TRUE(ParseScript("\n# only a comment\n\n").empty());
}

TEST(Script, RejectsABadLineByNumberBeforeAnythingRuns) {
    // The cases cover unknown names, which are case-sensitive, arguments missing or not wanted,
    // and values of the wrong form or range. A wait of 3601 is one second over the hour allowed,
    // and February 30 is refused although its form is right. "swipe left" fails because its only
    // word is the direction, which leaves no target.
    struct Case {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"state\ndance", 2, "unknown command \"dance\""},
        {"Tap LevelBtn", 1, "unknown command \"Tap\""},
        {"tap", 1, "tap needs a TARGET"},
        {"tap   ", 1, "tap needs a TARGET"},
        {"find", 1, "find needs a WORD"},
        {"text", 1, "text needs a TARGET"},
        {"shot", 1, "shot needs a PATH"},
        {"log", 1, "log needs a TEXT"},
        {"solve now", 1, "solve takes nothing after it"},
        {"\n\nback twice", 3, "back takes nothing"},
        {"wait", 1, "wait wants seconds"},
        {"wait -1", 1, "wait wants seconds"},
        {"wait 2s", 1, "wait wants seconds"},
        {"wait nan", 1, "wait wants seconds"},
        {"wait 3601", 1, "at most an hour"},
        {"clock", 1, "clock wants"},
        {"clock 3d", 1, "clock wants"},
        {"clock +3w", 1, "clock wants"},
        {"clock +d", 1, "clock wants"},
        {"clock +1.5h", 1, "clock wants"},
        {"clock +99999999999d", 1, "clock wants"},
        {"clock 2026-02-30T10:00:00", 1, "clock wants"},
        {"clock 2026-12-31 23:59:30", 1, "clock wants"},
        {"clock 2026-1-5T10:00:00", 1, "clock wants"},
        {"swipe", 1, "swipe wants a TARGET and left, right, up or down"},
        {"swipe left", 1, "swipe wants a TARGET"},
        {"swipe Pages sideways", 1, "swipe wants a TARGET"},
        {"sounds all", 1, "sounds takes nothing"},
        {"scroll List", 1, "scroll wants"},
        {"scroll -3", 1, "scroll wants"},
        {"scroll List down", 1, "scroll wants"},
        {"scroll List 0", 1, "scroll wants"},
        {"scroll List 1000", 1, "scroll wants"},
    };
    for (const auto& c : cases) {
        try {
            ParseScript(c.text);
            // Reported without stopping, so one wrongly accepted line does not hide the others.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_NE(e.Reason().find(c.says), std::string::npos) << c.text << " -> " << e.Reason();
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix that gives the line number.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace Wordgrove
