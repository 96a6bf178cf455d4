#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RunValue.h"
#include "services/update/IUpdateListener.h"
#include "ui/framework/UIMod.h"

namespace UI {

// The root of the UI: every screen and dialog opens on this stack. Its start-up
// picks the language, loads the texts, starts the client and, once every client
// module has answered, swaps the loading screen for the hall. It also listens to
// the update check and decides when that check runs.
class ModMenu : public LumoUI::UIMod<ModMenu>, public LumoPlugin::Update::IUpdateListener {
public:
    static constexpr std::int64_t UPDATE_CHECK_INTERVAL = 10800;  // seconds
    static constexpr const char* ALPHA_BG_BLOCK = "UI/AlphaBGBlock";
    static constexpr const char* HALL_BOARD = "UI/HallBoard";
    static constexpr const char* HOT_UPDATE_DIALOG = "UI/HotUpdateDialog";
    static constexpr const char* MAIN_PACKAGE_UPDATE_DIALOG = "UI/MainPackageUpdateDialog";

    Engine::Ref<Engine::Object> loading;
    // Unix seconds of the last check that found nothing to update; process state.
    static std::int64_t& passUpdateTime() { return Engine::RunValue<ModMenu, std::int64_t>::Get(); }
    // 0 nothing pending, 1 a patch is being fetched, 2 in place and not yet announced.
    std::int32_t hasPatch = 0;
    std::int32_t HotVersion = 0;

    bool ClientReady() const { return _clientReady; }

    void CheckUpdateIfNeed();
    void RestartIfUpdate();

    // Update-listener answers, in the listener's order. The update runs without asking:
    // a found patch is fetched at once and announced on the hall once it is in place.
    void OnPassUpdate() override;
    void OnFindMainUpdate(const LumoPlugin::Update::MainPakIndex& mainPakIndex) override;
    void OnFindPatchUpdate(const std::string& info, float size, std::int32_t patchVersion) override;
    // Logged once per patch as it completes.
    void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, std::int32_t currentPatch,
                                 std::int32_t totalPatch) override;
    // Nothing is announced for an update that stopped; the next check offers the rest.
    void OnPatchDownloadFail(const std::string& error) override;
    void OnPatchDownloadFinish() override {}
    void OnVerifyStart() override {}
    void OnVerifyFail() override {}
    void OnVerifySuccess() override {}
    void OnError(const std::string& error) override;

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
    // Once the hall is up, each time saving begins to fail the player hears that progress is not saved.
    void TellIfNotSaving();

    bool _clientReady = false;
    std::uint64_t _toldSavingFailures = 0;
    int _pauseListener = 0;
    std::int32_t _loggedPatch = 0;  // the last patch whose completion was logged
};

}  // namespace UI
