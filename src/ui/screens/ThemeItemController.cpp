#include "ui/screens/ThemeItemController.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace UI {

void ThemeItemController::Bind(Engine::Fields& f) {
    f("themeItemNum", themeItemNum);
    f("itemTemplate", itemTemplate);
    f("itemsParent", itemsParent);
}

Engine::Object* ThemeItemController::Make() {
    Engine::Object* parent = itemsParent ? itemsParent.Get() : GetObject();
    Engine::Object* item = itemTemplate.Instantiate(parent);
    if (item) ++_made;
    return item;
}

void ThemeItemController::Prepare() {
    if (_prepared) return;
    _prepared = true;
    for (int i = 0; i < themeItemNum; ++i) {
        Engine::Object* item = Make();
        if (!item) break;
        item->SetActive(false);
        _ready.emplace_back(item);
    }
}

Engine::Object* ThemeItemController::Take() {
    Prepare();
    while (!_ready.empty()) {
        Engine::Object* item = _ready.back().Get();
        _ready.pop_back();
        if (item) return item;
    }
    return Make();
}

}  // namespace UI
