#include "infra/localization/TextHelper.h"

#include "engine/render/Font.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Text.h"
#include "infra/localization/LocalizedFont.h"
#include "infra/localization/LocalizedDict.h"
#include "infra/localization/LocalizedUtil.h"
#include "infra/localization/Localization.h"

namespace LumoPlugin::Localization {

void TextHelper::Bind(Engine::Fields& fields) {
    fields("Key", Key);
    fields("OriginStringValue", OriginStringValue);
    // Keys are checked once the text tables are loaded; the loading screen comes before them.
    const auto& dict = LocalizedDict::Ins();
    if (!Key.empty() && !dict.Dict.empty() && !dict.Find(Key)) fields.Fail("Key", "no text for '" + Key + "' in the tables");
}

void TextHelper::Awake() {
    auto* text = GetComponent<Engine::Text>();
    if (!text) return;
    if (!Key.empty()) text->text = LocalizedUtil::ToLocalized(Key);
    bool bold = text->font && LocalizedFont::IsBoldFace(text->font->Name());
    std::string face = LocalizedFont::FacePath(Localization::Language(), bold);
    // SetFont logs and keeps the template's face when the language's is missing.
    if (!face.empty()) text->SetFont(face);
}

void TextHelper::DebugClean() {
    if (auto* text = GetComponent<Engine::Text>()) {
        text->font = nullptr;
        text->text.clear();
    }
}

void TextHelper::DebugRecover() {
    auto* text = GetComponent<Engine::Text>();
    if (text && text->text.empty()) text->text = OriginStringValue;
}

}  // namespace LumoPlugin::Localization
