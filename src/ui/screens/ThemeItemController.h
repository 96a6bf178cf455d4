#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/templates/TemplateRef.h"

namespace UI {

// Makes the theme list's tiles ahead of time, so the first scroll builds nothing:
// themeItemNum copies of the tile under itemsParent, handed out one by one.
class ThemeItemController : public Engine::Component {
public:
    std::int32_t themeItemNum = 15;
    Engine::TemplateRef itemTemplate{"UI/ThemeItem"};
    Engine::Ref<Engine::Object> itemsParent;  // its own object when unset

    // A tile for the grid: a copy made ahead while any is left, a new one after.
    Engine::Object* Take();
    int MadeCount() const { return _made; }

    void Bind(Engine::Fields& f) override;

protected:
    void Start() override { Prepare(); }

private:
    void Prepare();
    Engine::Object* Make();

    bool _prepared = false;
    int _made = 0;
    std::vector<Engine::Ref<Engine::Object>> _ready;
};

}  // namespace UI
