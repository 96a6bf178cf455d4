#include "infra/localization/LanguageStartup.h"

#include "engine/core/RunValue.h"
#include "infra/localization/LString.h"
#include "infra/localization/Localization.h"
#include "infra/security/PrefsAES.h"

namespace LumoPlugin::Localization {

namespace {
std::optional<LanguageEnum>& RunLanguage() {
    return Engine::RunValue<LanguageStartup, std::optional<LanguageEnum>>::Get();
}
}

void LanguageStartup::SetRunLanguage(std::optional<LanguageEnum> language) { RunLanguage() = language; }

LanguageEnum LanguageStartup::ChooseLanguage() {
    if (RunLanguage()) return *RunLanguage();
    std::string stored = LumoPlugin::Security::PrefsAES::GetString("lang");
    LanguageEnum language = ParseLanguage(stored, true).value_or(LanguageEnum::unkonwn);
    if (language == LanguageEnum::unkonwn) language = Localization::SystemLang();
    if (language == LanguageEnum::unkonwn) language = LanguageEnum::en;
    return language;
}

LanguageEnum LanguageStartup::Run() {
    LanguageEnum language = ChooseLanguage();
    Localization::Init(language);
    LString::Load_ScriptText();
    LString::Load_UITemplateText();
    return language;
}

}  // namespace LumoPlugin::Localization
