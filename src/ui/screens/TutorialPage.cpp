#include "ui/screens/TutorialPage.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "infra/localization/LocalizedUtil.h"

namespace UI {

void TutorialPage::Bind(Engine::Fields& f) {
    f("image1", image1);
    f("text1", text1);
    f("textures", textures);
    f("texts", texts);
}

void TutorialPage::UpdateCell(Engine::Object* holder, int page) {
    if (page < 0 || static_cast<size_t>(page) >= textures.size() || static_cast<size_t>(page) >= texts.size()) {
        Engine::Log::Error("[TutorialPage] no picture or text for page " + std::to_string(page));
        if (holder) holder->SetActive(false);
        return;
    }
    if (auto* image = image1.Get()) image->sprite = textures[static_cast<size_t>(page)];
    if (auto* text = text1.Get())
        text->text = LumoPlugin::Localization::LocalizedUtil::ToLocalized(texts[static_cast<size_t>(page)]);
}

}  // namespace UI
