#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "infra/localization/LanguageEnum.h"

namespace LumoPlugin::Localization {

// Shows its targets (its own object when there are none) only in the listed
// languages, or, with show false, everywhere but there. Decided once, when created:
// the language does not change while the game runs.
class ShowByLang : public Engine::Component {
public:
    std::vector<LanguageEnum> langs;
    bool show = true;
    std::vector<Engine::Ref<Engine::Object>> Targets;

    void Bind(Engine::Fields& fields) override;

protected:
    void Awake() override;
};

}  // namespace LumoPlugin::Localization
