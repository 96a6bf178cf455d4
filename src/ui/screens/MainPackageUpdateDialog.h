#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "ui/framework/IBackKeyHandler.h"
#include "ui/framework/UIBehaviour.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace UI {

// A new app package exists: its version, a button to its address and one to close.
// Shown at most once a calendar day, and only while the server allows it.
class MainPackageUpdateDialog : public LumoUI::UIBehaviour, public LumoUI::IBackKeyHandler {
public:
    static constexpr const char* TEMPLATE = "UI/MainPackageUpdateDialog";
    static constexpr const char* SERVER_SWITCH = "is_open_main_package_age";

    Engine::Ref<Engine::Text> versionText;
    Engine::Ref<Engine::Button> updateButton;
    Engine::Ref<Engine::Button> closeButton;

    MainPackageUpdateDialog() { SetShowArgsHandler(&MainPackageUpdateDialog::OnUIShowArgs); }

    // False when the server switched it off or it was shown today already.
    static bool Show(std::int32_t newVersion);
    // " v1.2.3" for 10203, with the leading space.
    static std::string VersionText(std::int32_t newVersion);

    void OnUIShowArgs(std::int32_t newVersion);
    void OnUpdateClick();
    void OnCloseClick();
    bool OnBackKey() override {
        OnCloseClick();
        return true;
    }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
};

}  // namespace UI
