#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedUtil.h"

using namespace LumoPlugin::Localization;

TEST(LocalizedUtilFormat, ReplacesNumberedArguments) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    } cases[] = {
        {"Level {0} Complete!", {12}, "Level 12 Complete!"},
        {"{1} then {0}, {1} again", {"a", "b"}, "b then a, b again"},
        {"第{0}章", {3}, "第3章"},
        {"{{0}} is {0}", {7}, "{0} is 7"},
        {"[{0,4}][{0,-4}]", {"ab"}, "[  ab][ab  ]"},
        {"{0:00}:{1:00}", {4, 5}, "04:05"},
        {"{0:00}", {-5}, "-05"},
        {"{0:D3} {0:X}", {255}, "255 FF"},
        {"{0:F2} {1:0.0} {2}", {2.5, 0.25, 0.1}, "2.50 0.3 0.1"},
        {"{0:F0} {1:F2} {2:N1}", {9.5, 0.999, 1234.55}, "10 1.00 1,234.6"},
        {"{0:N0} {0:#,##0}", {1234567}, "1,234,567 1,234,567"},
        {"{0} {1}", {true, 2.0f}, "True 2"},
        {"{ 0 }", {"x"}, "x"},
        {"no arguments used", {1}, "no arguments used"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizedUtil::Format(c.format, c.args), c.expected) << c.format;
}

TEST(LocalizedUtilFormat, RejectsBrokenFormats) {
    for (const char* format : {"{", "}", "{0", "{1}", "{-1}", "{a}", "a } b", "{0,}", "{0,99999999}", "{0:{}"}) {
        EXPECT_THROW(LocalizedUtil::Format(format, {"x"}), FormatError) << format;
    }
}

TEST(LocalizedUtilFormat, NewLinePlaceholderRoundTrips) {
    EXPECT_EQ(LocalizedUtil::RecoverNewLine("one$$$two$$$"), "one\r\ntwo\r\n");
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine("one\r\ntwo\nthree"), "one$$$two$$$three");
    EXPECT_EQ(LocalizedUtil::RecoverNewLine("$$"), "$$");
}

using LocalizedDictTest = LocalizationFixture;

TEST_F(LocalizedDictTest, LooksUpFormatsAndFallsBackToTheKey) {
    loader->AddText("en/ScriptText", R"({"Day": "Day {0}", "Two": "first$$$second", "Brace": "{0} left", "Bad": "{9}"})");
    Localization::Init(LanguageEnum::en);
    LString::Load_ScriptText();

    EXPECT_EQ(LocalizedUtil::ToLocalized("Day", {3}), "Day 3");
    EXPECT_EQ(LocalizedUtil::T("Two"), "first\r\nsecond");
    EXPECT_EQ(LocalizedUtil::ToLocalized("Brace"), "{0} left");
    EXPECT_EQ(LocalizedUtil::ToLocalized("Brace", {}), "{0} left");
    EXPECT_EQ(LocalizedDict::Ins().Localized("Day", {"x"}), "Day x");
    {
        Engine::LogCapture log;
        EXPECT_EQ(LocalizedUtil::ToLocalized("Missing"), "Missing");
        EXPECT_TRUE(log.Contains("没有找到相应的本地化字符串:Missing"));
    }
    {
        // A translation whose braces do not fit shows its raw text.
        Engine::LogCapture log;
        EXPECT_EQ(LocalizedUtil::ToLocalized("Bad", {1}), "{9}");
        EXPECT_TRUE(log.Contains("Bad"));
    }
    LocalizedDict::Ins().UnLoad();
    EXPECT_EQ(LocalizedUtil::ToLocalized("Day", {3}), "Day");
}

TEST_F(LocalizedDictTest, EmptyTextCountsAsMissing) {
    loader->AddText("en/ScriptText", R"({"Empty": ""})");
    Localization::Init(LanguageEnum::en);
    LString::Load_ScriptText();
    Engine::LogCapture log;
    EXPECT_EQ(LocalizedUtil::ToLocalized("Empty"), "Empty");
    EXPECT_TRUE(log.Contains("没有找到相应的本地化字符串:Empty"));
}

TEST_F(LocalizedDictTest, PrefersTheLanguageCopyAndLaterTablesWin) {
    loader->AddText("jp/ScriptText", R"({"OK": "OK", "Home": "ホーム"})");
    loader->AddText("UITemplateText", R"({"Home": "Home", "Skip": "Skip"})");  // no jp copy: the plain path
    Localization::Init(LanguageEnum::jp);
    Engine::LogCapture log;
    LString::Load_ScriptText();
    LString::Load_UITemplateText();
    EXPECT_TRUE(log.Contains("发现重复的keyHome,将替换该key对应的值"));
    EXPECT_EQ(LocalizedDict::Ins().Dict.size(), 3u);
    EXPECT_EQ(LocalizedUtil::T("Home"), "Home");
    EXPECT_EQ(LocalizedUtil::T("Skip"), "Skip");
    EXPECT_EQ(loader->requested, (std::vector<std::string>{"jp/ScriptText", "jp/UITemplateText", "UITemplateText"}));
}

TEST_F(LocalizedDictTest, BrokenTablesAreLoggedAndStopThatTableOnly) {
    struct Case {
        const char* table;
        const char* logged;
        size_t keptFromTable;
    } cases[] = {
        {nullptr, "没有找到当前语言对应的资源ScriptText", 0},
        {R"({"A": "a", "N": 5, "B": "b"})", "ScriptText", 1},  // a number stops the table after A
        {R"({"A": "a", )", "ScriptText", 0},
        {R"(["A"])", "ScriptText", 0},
        {"", "ScriptText", 0},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.table) loader->AddText("en/ScriptText", c.table);
        loader->AddText("en/UITemplateText", R"({"Skip": "Skip"})");
        Localization::Init(LanguageEnum::en);
        Engine::LogCapture log;
        LString::Load_ScriptText();
        LString::Load_UITemplateText();
        EXPECT_TRUE(log.Contains(c.logged)) << (c.table ? c.table : "(none)");
        EXPECT_EQ(LocalizedDict::Ins().Dict.size(), c.keptFromTable + 1) << (c.table ? c.table : "(none)");
        EXPECT_EQ(LocalizedUtil::T("Skip"), "Skip");
    }
}

TEST_F(LocalizedDictTest, LanguageAwareLoadsFallBackInEveryForm) {
    loader->AddText("Word", "plain");
    loader->AddText("kr/Banner", "korean");
    loader->AddStreaming("notes.txt", "plain notes");
    Localization::Init(LanguageEnum::kr);

    std::string async;
    LResources::LoadAsync<Engine::TextAsset>("Word", [&](std::shared_ptr<Engine::TextAsset> a) { async = a ? a->text : "null"; });
    EXPECT_EQ(async, "plain");
    EXPECT_EQ(LResources::Load<Engine::TextAsset>("Banner")->text, "korean");
    EXPECT_EQ(LResources::Load<Engine::TextAsset>("Nothing"), nullptr);
    LResources::LoadAsync<Engine::TextAsset>("Nothing", [&](std::shared_ptr<Engine::TextAsset> a) { async = a ? a->text : "null"; });
    EXPECT_EQ(async, "null");

    EXPECT_EQ(LResources::LoadStreamingAsset("notes.txt").text, "plain notes");
    StreamingAsset streamed;
    LResources::LoadStreamingAssetAsync("missing.txt", [&](const StreamingAsset& a) { streamed = a; });
    EXPECT_FALSE(streamed.Ok());
    EXPECT_EQ(loader->requested.back(), "missing.txt");
}
