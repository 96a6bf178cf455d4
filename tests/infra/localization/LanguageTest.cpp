#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "LocalizationFixture.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "infra/localization/LanguageStartup.h"
#include "infra/security/PrefsAES.h"

using namespace LumoPlugin::Localization;
using Engine::SystemLanguage;

TEST(LanguageEnum, ParsesNamesAndDefinedNumbers) {
    struct Case {
        const char* text;
        bool ignoreCase;
        std::optional<LanguageEnum> expected;
    } cases[] = {
        {"zh", false, LanguageEnum::zh},       {"ZH", true, LanguageEnum::zh},
        {"ZH", false, std::nullopt},           {" Jp\n", true, LanguageEnum::jp},
        {"zht", true, LanguageEnum::zht},      {"unkonwn", true, LanguageEnum::unkonwn},
        {"2000", true, LanguageEnum::en},      {"6000", false, LanguageEnum::kr},
        {"1234", true, std::nullopt},          {"-1000", true, std::nullopt},
        {"", true, std::nullopt},              {"english", true, std::nullopt},
        {"zh-CN", true, std::nullopt},         {"20000000000", true, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLanguage(c.text, c.ignoreCase), c.expected) << c.text;
    EXPECT_EQ(LanguageName(LanguageEnum::zht), "zht");
    EXPECT_EQ(LanguageName(static_cast<LanguageEnum>(42)), "42");
}

using LocalizationTest = LocalizationFixture;

TEST_F(LocalizationTest, LanguageSetsFolderCultureAndTellsListeners) {
    struct Case {
        LanguageEnum language;
        const char* folder;
        const char* culture;
    } cases[] = {
        {LanguageEnum::zh, "zh/", "zh-CN"},     {LanguageEnum::zht, "zht/", "zh-TW"},
        {LanguageEnum::en, "en/", "en-US"},     {LanguageEnum::jp, "jp/", "ja-JP"},
        {LanguageEnum::kr, "kr/", "ko-KR"},     {LanguageEnum::unkonwn, "", "en-US"},
    };
    std::vector<std::pair<LanguageEnum, LanguageEnum>> changes;
    int id = Localization::AddLanguageChanged(
        [&](LanguageEnum old, LanguageEnum newer) { changes.emplace_back(old, newer); });
    LanguageEnum previous = Localization::Language();
    for (const auto& c : cases) {
        Engine::LogCapture log;
        Localization::Init(c.language);
        EXPECT_TRUE(log.Contains("设置语言:" + LanguageName(c.language)));
        EXPECT_EQ(Localization::CurrentPath(), c.folder);
        EXPECT_EQ(Localization::ConvertAssetPath("ScriptText"), std::string(c.folder) + "ScriptText");
        EXPECT_EQ(Localization::CurrentCulture(), c.culture);
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back(), std::make_pair(previous, c.language));
        previous = c.language;
    }
    Localization::RemoveLanguageChanged(id);
    EXPECT_EQ(changes.size(), std::size(cases));
}

TEST_F(LocalizationTest, SystemLangPrefersTheLanguageFileThenTheDevice) {
    struct Case {
        std::optional<const char*> languageFile;
        SystemLanguage device;
        LanguageEnum expected;
        bool askedDevice;
    } cases[] = {
        {"jp", SystemLanguage::Korean, LanguageEnum::jp, false},
        {"  kr\r\n", SystemLanguage::English, LanguageEnum::kr, false},
        {"French", SystemLanguage::ChineseSimplified, LanguageEnum::zh, true},  // not one of ours
        {"1000", SystemLanguage::English, LanguageEnum::en, true},              // a number is not a name
        {std::nullopt, SystemLanguage::Chinese, LanguageEnum::zh, true},
        {std::nullopt, SystemLanguage::ChineseTraditional, LanguageEnum::zht, true},
        {std::nullopt, SystemLanguage::Japanese, LanguageEnum::jp, true},
        {std::nullopt, SystemLanguage::Other, LanguageEnum::unkonwn, true},
        {std::nullopt, SystemLanguage::Unknown, LanguageEnum::unkonwn, true},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.languageFile) loader->AddStreaming("language.txt", *c.languageFile);
        Engine::Device::SetLanguageOverride(c.device);
        Engine::LogCapture log;
        EXPECT_EQ(Localization::SystemLang(), c.expected) << c.languageFile.value_or("(none)");
        EXPECT_EQ(log.Contains("使用StreamingAsset中的语言:"), c.languageFile.has_value());
        EXPECT_EQ(log.Contains("没有找到StreamingAsset中的语言,使用系统语言:"), c.askedDevice);
    }
    SetUp();
    loader->AddStreaming("language.txt", "jp");
    Engine::LogCapture log;
    Localization::SystemLang();
    EXPECT_TRUE(log.Contains("使用StreamingAsset中的语言:jp => jp"));
}

class LanguageStartupTest : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Engine::PlayerPrefs::Use(std::make_shared<Engine::MemoryPreferenceStore>());
        for (const char* folder : {"", "en/", "zh/", "zht/", "jp/", "kr/"}) {
            loader->AddText(std::string(folder) + "ScriptText", R"({"Hello": "script )" + std::string(folder) + R"("})");
            loader->AddText(std::string(folder) + "UITemplateText", R"({"Hello": "template )" + std::string(folder) + R"("})");
        }
    }
    void TearDown() override {
        Engine::PlayerPrefs::Use(nullptr);
        LocalizationFixture::TearDown();
    }
};

TEST_F(LanguageStartupTest, StoredLanguageThenSystemThenEnglish) {
    struct Case {
        std::optional<const char*> lang;
        std::optional<const char*> languageFile;
        SystemLanguage device;
        LanguageEnum expected;
    } cases[] = {
        {std::nullopt, std::nullopt, SystemLanguage::Other, LanguageEnum::en},  // a French device
        {"ZH", std::nullopt, SystemLanguage::English, LanguageEnum::zh},
        {"zH", "jp", SystemLanguage::Korean, LanguageEnum::zh},
        {"EN", std::nullopt, SystemLanguage::Japanese, LanguageEnum::en},
        {"6000", std::nullopt, SystemLanguage::English, LanguageEnum::kr},
        {"unkonwn", std::nullopt, SystemLanguage::Japanese, LanguageEnum::jp},
        {"klingon", std::nullopt, SystemLanguage::Unknown, LanguageEnum::en},
        {std::nullopt, "jp", SystemLanguage::Korean, LanguageEnum::jp},
        {std::nullopt, std::nullopt, SystemLanguage::ChineseTraditional, LanguageEnum::zht},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        if (c.lang) LumoPlugin::Security::PrefsAES::SetString("lang", *c.lang);
        if (c.languageFile) loader->AddStreaming("language.txt", *c.languageFile);
        Engine::Device::SetLanguageOverride(c.device);
        EXPECT_EQ(LanguageStartup::Run(), c.expected) << c.lang.value_or("(no lang)");
        EXPECT_EQ(Localization::Language(), c.expected);
        std::string folder = LanguageName(c.expected) + "/";
        // Both tables of that language, script texts first; the template table wins the shared key.
        EXPECT_EQ(LocalizedDict::Ins().Dict.at("Hello"), "template " + folder);
        auto first = std::find(loader->requested.begin(), loader->requested.end(), folder + "ScriptText");
        auto second = std::find(loader->requested.begin(), loader->requested.end(), folder + "UITemplateText");
        EXPECT_TRUE(first < second && second != loader->requested.end());
    }
}

TEST_F(LanguageStartupTest, RunLanguageWinsAndLeavesTheStoredChoiceAlone) {
    LumoPlugin::Security::PrefsAES::SetString("lang", "zh");
    loader->AddStreaming("language.txt", "jp");
    LanguageStartup::SetRunLanguage(LanguageEnum::kr);
    EXPECT_EQ(LanguageStartup::Run(), LanguageEnum::kr);
    EXPECT_EQ(LumoPlugin::Security::PrefsAES::GetString("lang"), "zh");
    LanguageStartup::SetRunLanguage(std::nullopt);
    EXPECT_EQ(LanguageStartup::ChooseLanguage(), LanguageEnum::zh);
}

TEST_F(LanguageStartupTest, FrenchDeviceWithNothingStoredReadsEnglishTables) {
    Engine::Device::SetLanguageOverride(SystemLanguage::Other);
    LanguageStartup::Run();
    EXPECT_EQ(Localization::CurrentCulture(), "en-US");
    std::vector<std::string> tables;
    for (const auto& path : loader->requested) {
        if (path.find("Text") != std::string::npos) tables.push_back(path);
    }
    EXPECT_EQ(tables, (std::vector<std::string>{"en/ScriptText", "en/UITemplateText"}));
}
