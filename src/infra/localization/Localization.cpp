/*
 * Holds the current language and what follows from it: the culture name, the asset folder and the
 * listeners told of a change. The state sits in the engine context, while the folder and culture
 * tables are built once and shared. ConvertAssetPath supplies the folder prefix LResources uses,
 * and SystemLang makes a first guess from language.txt or the device.
 */
#include "infra/localization/Localization.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "infra/localization/LResources.h"

namespace LumoPlugin::Localization {

namespace {

struct State {
    LanguageEnum language = LanguageEnum::unkonwn;
    std::string culture = "en-US";
    std::vector<std::pair<int, Localization::LanguageChanged>> listeners;
    // Counts up and is not reused after a removal, so an old id cannot remove a newer listener.
    int nextListenerId = 1;
};

State& S() { return Engine::Context::Current().Get<State>(); }

std::string Trimmed(std::string_view text) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

const std::map<LanguageEnum, std::string>& Localization::LanguagePath() {
    static const std::map<LanguageEnum, std::string> paths = [] {
        std::map<LanguageEnum, std::string> map;
        for (LanguageEnum language : ALL_LANGUAGES) {
            // zh gives "zh/"; unkonwn gives no prefix, which leaves paths as they are.
            map[language] = language == LanguageEnum::unkonwn ? "" : LanguageName(language) + "/";
        }
        return map;
    }();
    return paths;
}

const std::map<LanguageEnum, std::string>& Localization::CultureInfos() {
    // unkonwn has no entry, so SetLanguage falls back to en-US for it.
    static const std::map<LanguageEnum, std::string> cultures = {
        {LanguageEnum::en, "en-US"}, {LanguageEnum::zh, "zh-CN"}, {LanguageEnum::zht, "zh-TW"},
        {LanguageEnum::jp, "ja-JP"}, {LanguageEnum::kr, "ko-KR"},
    };
    return cultures;
}

LanguageEnum Localization::Language() { return S().language; }

void Localization::SetLanguage(LanguageEnum value) {
    Engine::Log::Info("设置语言:" + LanguageName(value));
    LanguageEnum old = S().language;
    // Language and culture are both updated before the listeners run, so a listener that asks sees
    // the new values.
    S().language = value;
    auto culture = CultureInfos().find(value);
    S().culture = culture != CultureInfos().end() ? culture->second : "en-US";
    // A copy: a listener may add or remove listeners while being told.
    auto listeners = S().listeners;
    // Listeners are told even when old and new are equal. One removed during this round is still
    // called, and one added waits for the next change.
    for (auto& [id, listener] : listeners) listener(old, value);
}

const std::string& Localization::CurrentCulture() { return S().culture; }

std::string Localization::CurrentPath() {
    auto path = LanguagePath().find(S().language);
    return path != LanguagePath().end() ? path->second : "";
}

std::string Localization::ConvertAssetPath(std::string_view path) { return CurrentPath() + std::string(path); }

LanguageEnum Localization::SystemLang() {
    // Asks the loader directly, since LResources::LoadStreamingAsset would put the current
    // language's folder in front while the language is still being chosen.
    StreamingAsset file = LResources::Loader().LoadStreamingAsset("language.txt");
    if (file.Ok()) {
        std::string text = Trimmed(file.text);
        // Only a name counts here; anything else falls through to the device language.
        std::optional<LanguageEnum> parsed = ParseLanguage(text, false);
        // ParseLanguage also accepts numbers: "1000" parses as zh, but its name "zh" differs from
        // the text, so it is refused. The name "unkonwn" passes and is returned without asking the
        // device.
        bool isName = parsed && LanguageName(*parsed) == text;
        LanguageEnum result = isName ? *parsed : LanguageEnum::unkonwn;
        Engine::Log::Info("使用StreamingAsset中的语言:" + text + " => " + LanguageName(result));
        if (isName) return result;
        Engine::Log::Warning("language.txt does not name a language: " + text);
    }
    Engine::SystemLanguage system = Engine::Device::Language();
    LanguageEnum result = FromSystemLanguage(system);
    Engine::Log::Info(std::string("没有找到StreamingAsset中的语言,使用系统语言:") + Engine::Device::LanguageName(system) +
                      " => " + LanguageName(result));
    return result;
}

LanguageEnum Localization::FromSystemLanguage(Engine::SystemLanguage language) {
    switch (language) {
        case Engine::SystemLanguage::Chinese:
        case Engine::SystemLanguage::ChineseSimplified: return LanguageEnum::zh;
        case Engine::SystemLanguage::ChineseTraditional: return LanguageEnum::zht;
        case Engine::SystemLanguage::English: return LanguageEnum::en;
        case Engine::SystemLanguage::Japanese: return LanguageEnum::jp;
        case Engine::SystemLanguage::Korean: return LanguageEnum::kr;
        // Lets the caller choose; ChooseLanguage turns unkonwn into en.
        default: return LanguageEnum::unkonwn;
    }
}

int Localization::AddLanguageChanged(LanguageChanged listener) {
    int id = S().nextListenerId++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveLanguageChanged(int id) {
    // An id that is not registered removes nothing.
    std::erase_if(S().listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace LumoPlugin::Localization
