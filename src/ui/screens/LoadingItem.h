#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace UI {

// A label that is there only while it has something to say.
class LoadingItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> label;  // on its own object when unset

    void SetText(const std::string& text);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
