#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/device/Device.h"
#include "infra/localization/LanguageEnum.h"

namespace LumoPlugin::Localization {

// The current language, and the language folder in front of resource paths.
// Chosen once at start-up; main thread only.
class Localization {
public:
    // "zh/", "zht/", "en/", "jp/", "kr/"; "" for unkonwn.
    static const std::map<LanguageEnum, std::string>& LanguagePath();
    // "en-US", "zh-CN", "zh-TW", "ja-JP", "ko-KR".
    static const std::map<LanguageEnum, std::string>& CultureInfos();

    static LanguageEnum Language();
    // Logs, stores, switches the culture and raises the change event.
    static void SetLanguage(LanguageEnum value);
    static void Init(LanguageEnum language) { SetLanguage(language); }

    // The culture of the current language ("en-US" when it has none). Every one of
    // them writes numbers with "." for the decimal point; the process's C and C++
    // locales are left alone, so number texts never change with the language.
    static const std::string& CurrentCulture();

    static std::string CurrentPath();
    static std::string ConvertAssetPath(std::string_view path);

    // "language.txt" among the streaming assets when it can be read, else the
    // device language; unkonwn when neither names one of ours.
    static LanguageEnum SystemLang();
    static LanguageEnum FromSystemLanguage(Engine::SystemLanguage language);

    // The OnLanguageChanged event, raised with (old, newer) after every change of
    // the language. Add returns an id for RemoveLanguageChanged.
    using LanguageChanged = std::function<void(LanguageEnum old, LanguageEnum newer)>;
    static int AddLanguageChanged(LanguageChanged listener);
    static void RemoveLanguageChanged(int id);
};

}  // namespace LumoPlugin::Localization
