#pragma once

#include <optional>

#include "infra/localization/LanguageEnum.h"

namespace LumoPlugin::Localization {

// The app root's choice of language at start-up.
class LanguageStartup {
public:
    // This run's language when one was set, else the stored "lang" (a name or
    // number, any letter case), else the system language, else en.
    static LanguageEnum ChooseLanguage();
    // For one run (the command line's --lang): wins over the stored choice and
    // leaves it as it is. nullopt goes back to the normal choice.
    static void SetRunLanguage(std::optional<LanguageEnum> language);
    // Chooses, sets the language and loads ScriptText, then UITemplateText.
    static LanguageEnum Run();
};

}  // namespace LumoPlugin::Localization
