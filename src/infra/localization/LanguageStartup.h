#pragma once

#include "infra/localization/LanguageEnum.h"

namespace LumoPlugin::Localization {

// The app root's choice of language at start-up.
class LanguageStartup {
public:
    // The stored "lang" (a name or number, any letter case), else the system
    // language, else en.
    static LanguageEnum ChooseLanguage();
    // Chooses, sets the language and loads ScriptText, then UITemplateText.
    static LanguageEnum Run();
};

}  // namespace LumoPlugin::Localization
