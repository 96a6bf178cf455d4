#pragma once

#include <string>

#include "engine/core/Component.h"

namespace UI {

// Gives the button on its object a click sound.
class AutoAudioBtn : public Engine::Component {
public:
    std::string AudioClipPath = "Audio/btndown";

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
