#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Toggle;
}  // namespace Engine

namespace UI {

// One tab of the theme list: its caption is a picture from the language's "Word"
// atlas, one for the tab on and one for it off.
class ThemeToggle : public Engine::Component {
public:
    static constexpr const char* WORD_ATLAS = "Word";

    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Object> checkMark;
    std::string activeText;    // sprite names
    std::string inActiveText;
    Engine::Ref<Engine::Image> text;

    void Refresh();

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
