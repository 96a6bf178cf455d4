#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace UI {

// A badge with an optional count or word on it.
class RedPoint : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;

    // Shows the badge; an empty text hides the label and leaves a plain dot.
    void Show(const std::string& value = "");
    void Hide();

    void Bind(Engine::Fields& f) override;
};

}  // namespace UI
