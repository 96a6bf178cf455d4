#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/framework/UIMod.h"

namespace LumoPlugin::Data::Json {
class JObject;
}

namespace UI {

// The root of the UI: every screen and dialog opens on this stack. Its start-up
// picks the language, loads the texts, starts the client and, once every client
// module has answered, swaps the loading screen for the hall. It also listens to
// the update check and decides when that check runs.
class ModMenu : public LumoUI::UIMod<ModMenu> {
public:
    static constexpr std::int64_t UPDATE_CHECK_INTERVAL = 10800;  // seconds
    static constexpr const char* ALPHA_BG_BLOCK = "UI/AlphaBGBlock";
    static constexpr const char* HALL_BOARD = "UI/HallBoard";
    static constexpr const char* HOT_UPDATE_DIALOG = "UI/HotUpdateDialog";
    static constexpr const char* MAIN_PACKAGE_UPDATE_DIALOG = "UI/MainPackageUpdateDialog";

    // What the update manager offers the root module. It fills these in when it
    // comes up; until then start-up and the check skip it.
    struct UpdateManagerHooks {
        std::function<void(std::int32_t versionCode)> Init;
        // The check against the backend's address, with the module as listener.
        std::function<void(std::shared_ptr<LumoPlugin::Data::Json::JObject> customData, ModMenu& listener)> CheckUpdate;
        std::function<void()> GotoPatchUpdate;
        // The installed patch set's version; the settings and pause dialogs show it.
        std::function<std::int32_t()> PatchVersionCode;
    };
    static inline UpdateManagerHooks UpdateManager;

    Engine::Ref<Engine::Object> loading;
    // Unix seconds of the last check that found nothing to update; process state.
    static inline std::int64_t passUpdateTime = 0;
    // 0 nothing pending, 1 a patch is being fetched, 2 in place and not yet announced.
    std::int32_t hasPatch = 0;
    std::int32_t HotVersion = 0;

    bool ClientReady() const { return _clientReady; }

    void CheckUpdateIfNeed();
    void RestartIfUpdate();

    // Update-listener answers, in the listener's order.
    void OnPassUpdate();
    void OnFindMainUpdate(std::int32_t version);
    void OnFindPatchUpdate(const std::string& info, std::int64_t size, std::int32_t patchVersion);
    void OnPatchDownloadProgress(const std::string&, float, int, int) {}
    void OnPatchDownloadFail(const std::string&) {}
    void OnPatchDownloadFinish() {}
    void OnVerifyStart() {}
    void OnVerifyFail() {}
    void OnVerifySuccess() {}
    void OnError(const std::string& error);

    // A screen over the stack; a dialog with its dimming block. A template that is
    // not part of the build yet is logged and nothing is opened, so a half-built
    // dialog never leaves a lone dimming block over the screen.
    std::shared_ptr<LumoUI::UIGroup> CoverScreen(const std::string& path, const LumoUI::UIArgs& args = {});
    std::shared_ptr<LumoUI::UIGroup> OpenDialog(const std::string& path, const LumoUI::UIArgs& args = {});
    std::shared_ptr<LumoUI::UIGroup> OverlayIfBuilt(const std::vector<std::string>& paths,
                                                    const LumoUI::UIArgs& args = {});
    static bool IsBuilt(const std::string& path);
    // The short tip, logged as well.
    static void ShowTip(const std::string& text);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnClientReady();
    void InstallScreenServices();

    bool _clientReady = false;
    int _pauseListener = 0;
};

}  // namespace UI
