#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "services/update/IUpdateListener.h"
#include "ui/framework/UIMod.h"

namespace UI {

// The root of the UI: every screen and dialog opens on this stack. Its start-up
// picks the language, loads the texts, starts the client and, once every client
// module has answered, swaps the loading screen for the hall. It starts the update
// check and shows what the update manager reports; the manager holds the update's course.
class ModMenu : public LumoUI::UIMod<ModMenu>, public LumoPlugin::Update::IUpdateListener {
public:
    static constexpr const char* ALPHA_BG_BLOCK = "UI/AlphaBGBlock";
    static constexpr const char* HALL_BOARD = "UI/HallBoard";
    static constexpr const char* HOT_UPDATE_DIALOG = "UI/HotUpdateDialog";
    static constexpr const char* MAIN_PACKAGE_UPDATE_DIALOG = "UI/MainPackageUpdateDialog";

    Engine::Ref<Engine::Object> loading;

    bool ClientReady() const { return _clientReady; }

    void CheckUpdateIfNeed();
    // The hot-update dialog, once, when a fetched set is in place (UpdateState::Ready).
    void RestartIfUpdate();

    // Update-listener answers, in the listener's order: the log lines of the update.
    void OnPassUpdate() override {}
    void OnFindMainUpdate(const LumoPlugin::Update::MainPakIndex& mainPakIndex) override;
    void OnFindPatchUpdate(const std::string& info, float size, std::int32_t patchVersion) override;
    // Logged once per patch as it completes.
    void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, std::int32_t currentPatch,
                                 std::int32_t totalPatch) override;
    void OnPatchDownloadFail(const std::string& error) override;
    void OnPatchDownloadFinish() override {}
    void OnVerifyStart() override {}
    void OnVerifyFail() override {}
    void OnVerifySuccess() override {}
    void OnError(const std::string& error) override;

    // A screen over the stack; a dialog with its dimming block.
    std::shared_ptr<LumoUI::UIGroup> CoverScreen(const std::string& path, const LumoUI::UIArgs& args = {});
    std::shared_ptr<LumoUI::UIGroup> OpenDialog(const std::string& path, const LumoUI::UIArgs& args = {});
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
    std::int32_t _loggedPatch = 0;  // the last patch whose completion was logged
};

}  // namespace UI
