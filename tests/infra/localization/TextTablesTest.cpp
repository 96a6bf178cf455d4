#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "infra/localization/LString.h"
#include "infra/localization/LocalizedDict.h"
#include "infra/localization/LocalizedUtil.h"
#include "infra/localization/Localization.h"

using namespace LumoPlugin::Localization;

namespace {

// The "{n}" arguments a text expects.
std::set<std::string> Arguments(const std::string& text) {
    static const std::regex argument(R"(\{\d+[^}]*\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), argument); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

std::map<std::string, std::string, std::less<>> LoadShipped(LanguageEnum language, std::string& log) {
    Engine::LogCapture capture;
    Localization::Init(language);
    LocalizedDict::Ins().UnLoad();
    LString::Load_ScriptText();
    LString::Load_UITemplateText();
    log = capture.Text();
    auto dict = LocalizedDict::Ins().Dict;
    LocalizedDict::Ins().UnLoad();
    return dict;
}

}  // namespace

// The shipped tables under assets/Resources, as the game loads them.
TEST(ShippedTextTables, EveryLanguageHasEveryKeyWithTheSameArguments) {
    Engine::Log::SetQuiet(true);
    std::string englishLog;
    auto english = LoadShipped(LanguageEnum::en, englishLog);
    std::set<std::string> known(LString::AllKeys().begin(), LString::AllKeys().end());
    EXPECT_EQ(known.size(), 126u);

    for (LanguageEnum language : {LanguageEnum::en, LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::jp, LanguageEnum::kr}) {
        std::string log;
        auto dict = LoadShipped(language, log);
        std::string name = LanguageName(language);
        // No missing table, no key in both tables, no malformed member.
        EXPECT_EQ(log.find("没有找到"), std::string::npos) << name << "\n" << log;
        EXPECT_EQ(log.find("发现重复的key"), std::string::npos) << name << "\n" << log;
        for (std::string_view key : LString::AllKeys()) {
            auto text = dict.find(key);
            if (text == dict.end()) {
                ADD_FAILURE() << name << " lacks " << key;
                continue;
            }
            EXPECT_FALSE(text->second.empty()) << name << " " << key;
            EXPECT_EQ(Arguments(text->second), Arguments(english.at(std::string(key)))) << name << " " << key;
            EXPECT_NO_THROW(LocalizedUtil::Format(text->second, {"x", "y", "z"})) << name << " " << key;
        }
        for (const auto& [key, text] : dict) EXPECT_TRUE(known.count(key)) << name << " has unknown key " << key;
    }
    Localization::Init(LanguageEnum::unkonwn);
    Engine::Log::SetQuiet(false);
}
