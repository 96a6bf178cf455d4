#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ToolRun.h"
#include "json/Json.h"

namespace {

using LumoPlugin::Data::Json::JToken;

// The tool writes text past ASCII as UTF-8 unless asked for the escapes the game stores: the
// Japanese text table comes out smaller, and both read back to the table itself.
TEST(JsonCommand, WritesUtf8UnlessAskedForEscapes) {
    const std::string table = std::string(WG_RESOURCES_PATH) + "/jp/ScriptText.json";
    std::ifstream in(table, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expected = JToken::Parse(text)->ToString();

    ToolRun tool;
    for (const bool pretty : {false, true}) {
        std::vector<std::string> args = {"json", table};
        if (pretty) args.insert(args.begin() + 1, "--pretty");
        const auto utf8 = tool(args);
        args.insert(args.begin() + 1, "--ascii");
        const auto ascii = tool(args);
        ASSERT_EQ(utf8.code, 0) << utf8.err;
        ASSERT_EQ(ascii.code, 0) << ascii.err;
        EXPECT_EQ(JToken::Parse(utf8.out)->ToString(), expected);
        EXPECT_EQ(JToken::Parse(ascii.out)->ToString(), expected);
        EXPECT_EQ(utf8.out.find("\\u"), std::string::npos);
        EXPECT_NE(utf8.out.find("\xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB"),
                  std::string::npos);  // "Level" in Japanese
        EXPECT_LT(utf8.out.size() * 10, ascii.out.size() * 9) << "UTF-8 saves a tenth at least";
        if (!pretty) {
            EXPECT_EQ(ascii.out, expected + "\n");
        }
    }
}

}  // namespace
