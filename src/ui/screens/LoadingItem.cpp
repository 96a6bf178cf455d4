#include "ui/screens/LoadingItem.h"

#include "engine/templates/Fields.h"
#include "engine/ui/Text.h"

namespace UI {

void LoadingItem::Bind(Engine::Fields& f) { f("label", label); }

void LoadingItem::Awake() {
    if (!label) label = GetComponent<Engine::Text>();
}

void LoadingItem::SetText(const std::string& text) {
    GetObject()->SetActive(!text.empty());
    if (auto* l = label.Get(); l && !text.empty()) l->text = text;
}

}  // namespace UI
