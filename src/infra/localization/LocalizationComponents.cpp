/*
 * Ties each component type to the name string that templates use for it, so a changed string here
 * breaks templates that still hold the old one.
 */
#include "infra/localization/LocalizationComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "infra/localization/ShowByLang.h"
#include "infra/localization/TextHelper.h"

namespace LumoPlugin::Localization {

void LocalizationComponents::Register() {
    Engine::ComponentRegistry::Register<ShowByLang>("ShowByLang");
    Engine::ComponentRegistry::Register<TextHelper>("TextHelper");
}

}  // namespace LumoPlugin::Localization
