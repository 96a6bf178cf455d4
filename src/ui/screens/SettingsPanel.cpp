#include "ui/screens/SettingsPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/client/Client.h"
#include "services/update/UpdateManager.h"
#include "ui/screens/Feedback.h"
#include "ui/screens/ModMenu.h"
#include "ui/screens/SettingToggle.h"
#include "ui/widgets/AudioManager.h"
#include "ui/widgets/AudioPlayer.h"
#include "ui/widgets/RedPoint.h"

namespace UI {

namespace {

void ShowSwitch(Engine::Toggle* toggle, bool on) {
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(on);
    if (auto* art = toggle->GetComponent<SettingToggle>()) art->Refresh();
}

void SetVolume(const Engine::Ref<AudioPlayer>& player, bool on, const char* which) {
    if (AudioPlayer* p = player.Get())
        p->SetVol(on ? 1.0f : 0.0f);
    else
        Engine::Log::Warning(std::string("[Settings] no ") + which + " player in the scene");
}

}  // namespace

std::string SettingsPanel::VersionText() {
    const GameClient::Client* client = GameClient::Client::Ins();
    std::string version = client ? client->Config.Version : std::string();
    // Before the first check nothing was ever patched.
    const auto* manager = LumoPlugin::Update::UpdateManager::Existing();
    return version + "." + std::to_string(manager ? std::max(manager->PatchVersionCode(), 0) : 0);
}

void SettingsPanel::BindPanel(Engine::Fields& f) {
    f("musicToggle", musicToggle);
    f("sfxToggle", sfxToggle);
    f("feedBackBtn", feedBackBtn);
    f("versionText", versionText);
}

void SettingsPanel::WirePanel() {
    if (AudioManager* audio = AudioManager::Ins()) {
        musicPlayer = audio->MusicPlayer;
        sfxPlayer = audio->SfxPlayer;
    }
    if (auto* toggle = musicToggle.Get()) toggle->onValueChanged.AddListener([this](bool on) { OnMusicTogglClick(on); });
    if (auto* toggle = sfxToggle.Get()) toggle->onValueChanged.AddListener([this](bool on) { OnSfxToggleClick(on); });
    if (auto* button = feedBackBtn ? feedBackBtn->GetComponent<Engine::Button>() : nullptr)
        button->onClick.AddListener([this] { OnFeedBackBtnClick(); });
}

void SettingsPanel::ShowVolumes() {
    ShowSwitch(musicToggle.Get(), musicPlayer && ShowsOn(musicPlayer->Vol()));
    ShowSwitch(sfxToggle.Get(), sfxPlayer && ShowsOn(sfxPlayer->Vol()));
}

void SettingsPanel::ShowFeedbackAndVersion() {
    if (auto* label = versionText.Get()) label->text = VersionText();
    Engine::Object* button = feedBackBtn.Get();
    if (!button) return;
    bool offered = Feedback::ButtonShown();
    button->SetActive(offered);
    if (Engine::Object* dot = RedDot()) dot->SetActive(false);
    if (!offered) return;
    Engine::Ref<Engine::Object> ref = button;
    Feedback::CheckRedPoint([ref](bool waiting) {
        Engine::Object* shown = ref.Get();
        auto* dot = shown ? shown->GetComponentInChildren<RedPoint>(true) : nullptr;
        if (!dot) return;
        waiting ? dot->Show() : dot->Hide();
    });
}

// The click comes after the change, so sound turned off is silent and turned on is heard.
void SettingsPanel::OnMusicTogglClick(bool on) {
    SetVolume(musicPlayer, on, "music");
    AudioManager::PlaySfx(CLICK);
}

void SettingsPanel::OnSfxToggleClick(bool on) {
    SetVolume(sfxPlayer, on, "sound");
    AudioManager::PlaySfx(CLICK);
}

void SettingsPanel::OnFeedBackBtnClick() {
    Feedback::Open();
    if (Engine::Object* dot = RedDot()) dot->SetActive(false);
}

Engine::Object* SettingsPanel::RedDot() const {
    auto* dot = feedBackBtn ? feedBackBtn->GetComponentInChildren<RedPoint>(true) : nullptr;
    return dot ? dot->GetObject() : nullptr;
}

}  // namespace UI
