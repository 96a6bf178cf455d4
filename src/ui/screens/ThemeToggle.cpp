#include "ui/screens/ThemeToggle.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "infra/localization/LResources.h"

namespace UI {

void ThemeToggle::Bind(Engine::Fields& f) {
    f("toggle", toggle);
    f("checkMark", checkMark);
    f("activeText", activeText);
    f("inActiveText", inActiveText);
    f("text", text);
}

void ThemeToggle::Awake() {
    if (auto* t = toggle.Get()) t->onValueChanged.AddListener([this](bool) { Refresh(); });
    Refresh();
}

void ThemeToggle::Refresh() {
    bool on = toggle && toggle->IsOn();
    if (auto* mark = checkMark.Get()) mark->SetActive(on);
    Engine::Image* caption = text.Get();
    if (!caption) return;
    const std::string& name = on ? activeText : inActiveText;
    auto atlas = LumoPlugin::Localization::LResources::Load<Engine::SpriteAtlas>(WORD_ATLAS);
    auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
    if (!sprite) {
        Engine::Log::Warning(std::string("ThemeToggle: no sprite ") + WORD_ATLAS + ":" + name);
        return;
    }
    caption->sprite = sprite;
    caption->SetNativeSize();
}

}  // namespace UI
