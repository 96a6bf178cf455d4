#include "ui/widgets/RedPoint.h"

#include "engine/templates/Fields.h"
#include "engine/ui/Text.h"

namespace UI {

void RedPoint::Bind(Engine::Fields& f) { f("text", text); }

void RedPoint::Show(const std::string& value) {
    GetObject()->SetActive(true);
    auto* label = text.Get();
    if (!label) return;
    label->GetObject()->SetActive(!value.empty());
    if (!value.empty()) label->text = value;
}

void RedPoint::Hide() { GetObject()->SetActive(false); }

}  // namespace UI
