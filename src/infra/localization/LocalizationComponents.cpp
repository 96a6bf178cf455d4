#include "infra/localization/LocalizationComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "infra/localization/ShowByLang.h"

namespace LumoPlugin::Localization {

void LocalizationComponents::Register() {
    Engine::ComponentRegistry::Register<ShowByLang>("ShowByLang");
}

}  // namespace LumoPlugin::Localization
