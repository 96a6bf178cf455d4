#pragma once

#include <string>

#include "engine/core/Component.h"

namespace LumoPlugin::Localization {

// On a text element of a screen template: puts the text of Key into the element
// when it is created, in the current language's face.
class TextHelper : public Engine::Component {
public:
    std::string Key;
    std::string OriginStringValue;  // the element's text as the template has it

    void Bind(Engine::Fields& fields) override;

    // Tooling: strip the element's font and text, or put the template's text back.
    void DebugClean();
    void DebugRecover();

protected:
    void Awake() override;
};

}  // namespace LumoPlugin::Localization
