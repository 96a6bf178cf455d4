#pragma once

#include "engine/core/Ref.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace UI {

// A patch is in place: the player restarts the game to use it. Back closes it, and the
// patch is used from the next start.
class HotUpdateDialog : public LumoUI::UIBehaviour {
public:
    static constexpr const char* TEMPLATE = "UI/HotUpdateDialog";

    Engine::Ref<Engine::Text> versionText;
    Engine::Ref<Engine::Button> okButton;

    static void Show();
    // "v" + the build's version + "." + the patch set's: v1.2.0.3.
    static std::string VersionText();
    void OnOkClick();

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace UI
