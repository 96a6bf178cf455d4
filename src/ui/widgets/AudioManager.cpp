#include "ui/widgets/AudioManager.h"

#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/RunRandom.h"
#include "engine/templates/Fields.h"

namespace UI {

void AudioManager::Bind(Engine::Fields& f) {
    f("MusicPlayer", MusicPlayer);
    f("SfxPlayer", SfxPlayer);
    f("VoicePlayer", VoicePlayer);
    f.Paths<Engine::AudioClip>("MusicList", MusicList);
}

void AudioManager::Awake() {
    Instance() = this;
}

void AudioManager::OnDestroy() {
    if (Instance() == this) Instance() = nullptr;
}

void AudioManager::PlayRandomMusic() {
    if (MusicList.empty() || !MusicPlayer) return;
    std::uniform_int_distribution<size_t> pick(0, MusicList.size() - 1);
    Engine::RunRandom random;
    MusicPlayer->Play(MusicList[pick(random)]);
}

void AudioManager::VideoPlayStart() {
    if (!MusicPlayer) return;
    if (MusicPlayer->Vol() < 1) {
        musicIsOn = false;
    } else {
        musicIsOn = true;
        MusicPlayer->SetVol(0);
    }
}

void AudioManager::VideoPlayCancel() {
    if (!musicIsOn || !MusicPlayer) return;
    MusicPlayer->SetVol(1);
    PlayRandomMusic();
}

void AudioManager::PlaySfx(const std::string& clipPath) {
    if (Instance() && Instance()->SfxPlayer) Instance()->SfxPlayer->Play(clipPath);
}

void AudioManager::MuteMusic(bool muted) {
    if (!Instance() || !Instance()->MusicPlayer) return;
    if (auto* source = Instance()->MusicPlayer->Source()) {
        source->mute = muted;
        source->Sync();
    }
}

}  // namespace UI
