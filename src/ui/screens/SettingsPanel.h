#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace Engine {
class Fields;
class Object;
class Text;
class Toggle;
}  // namespace Engine

namespace UI {

class AudioPlayer;

// What the settings and pause dialogs share: the music and sound switches, the
// version line and the feedback button with the red dot of a waiting answer.
class SettingsPanel {
public:
    // A volume below this shows its switch off.
    static constexpr float ON_VOLUME = 0.1f;
    static constexpr const char* CLICK = "Audio/click";
    static bool ShowsOn(float volume) { return !(volume < ON_VOLUME); }
    // "1.2.0.3": the client's version and the installed patch set's.
    static std::string VersionText();

    Engine::Ref<AudioPlayer> musicPlayer;
    Engine::Ref<AudioPlayer> sfxPlayer;
    Engine::Ref<Engine::Toggle> musicToggle;
    Engine::Ref<Engine::Toggle> sfxToggle;
    Engine::Ref<Engine::Object> feedBackBtn;
    Engine::Ref<Engine::Text> versionText;

    // On turns the player's volume to 1, off to 0, stored at once.
    void OnMusicTogglClick(bool on);
    void OnSfxToggleClick(bool on);
    // The backend's feedback page; it reads the waiting answer, so the dot goes.
    void OnFeedBackBtnClick();

protected:
    virtual ~SettingsPanel() = default;
    void BindPanel(Engine::Fields& f);
    // When the dialog is made: the scene's players and the handlers of its controls.
    void WirePanel();
    // On the dialog's first frame: each switch shows its player's volume.
    void ShowVolumes();
    // Each time the dialog shows: the feedback button if the backend offers it, the version.
    void ShowFeedbackAndVersion();

private:
    Engine::Object* RedDot() const;
};

}  // namespace UI
