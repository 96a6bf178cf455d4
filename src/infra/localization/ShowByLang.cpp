/*
 * Switches objects on or off once in Awake, from the fields that Bind filled and the current
 * language.
 */
#include "infra/localization/ShowByLang.h"

#include <algorithm>

#include "engine/templates/Fields.h"
#include "infra/localization/Localization.h"

namespace LumoPlugin::Localization {

void ShowByLang::Bind(Engine::Fields& fields) {
    fields("langs", langs);
    fields("show", show);
    fields("Targets", Targets);
}

void ShowByLang::Awake() {
    bool listed = std::find(langs.begin(), langs.end(), Localization::Language()) != langs.end();
    // Equality covers both modes: listed with show true, or unlisted with show false, gives
    // visible.
    bool visible = listed == show;
    bool anyTarget = false;
    for (const auto& target : Targets) {
        if (!target) continue;
        anyTarget = true;
        target->SetActive(visible);
    }
    // A list holding only null targets changes nothing, not even the component's own object.
    if (!anyTarget && Targets.empty()) GetObject()->SetActive(visible);
}

}  // namespace LumoPlugin::Localization
