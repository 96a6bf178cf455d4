#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunValue.h"
#include "ui/widgets/AudioPlayer.h"

namespace UI {

// The scene's three players. Everything that makes a sound goes through Ins().
class AudioManager : public Engine::Component {
public:
    static AudioManager* Ins() { return Instance(); }

    Engine::Ref<AudioPlayer> MusicPlayer;
    Engine::Ref<AudioPlayer> SfxPlayer;
    Engine::Ref<AudioPlayer> VoicePlayer;
    std::vector<std::string> MusicList;  // clip paths
    bool musicIsOn = true;

    void PlayRandomMusic();
    // Silences the music for a video, remembering whether it was on.
    void VideoPlayStart();
    void VideoPlayCancel();

    // A sound effect by clip path, when the scene has a manager; the common case.
    static void PlaySfx(const std::string& clipPath);
    // Mutes or unmutes the music source itself, leaving the stored volume alone.
    static void MuteMusic(bool muted);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static AudioManager*& Instance() { return Engine::RunValue<AudioManager, AudioManager*>::Get(); }
};

}  // namespace UI
