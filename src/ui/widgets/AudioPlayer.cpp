#include "ui/widgets/AudioPlayer.h"

#include <stdexcept>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/templates/Fields.h"
#include "services/resources/UResources.h"

namespace UI {

void AudioPlayer::Bind(Engine::Fields& f) {
    f("saveKey", saveKey);
    f("defalutVol", defalutVol);
}

void AudioPlayer::Awake() {
    _source = GetComponent<Engine::AudioSource>();
    if (!_source) _source = GetObject()->AddComponent<Engine::AudioSource>();
    _vol = Engine::PlayerPrefs::GetFloat(saveKey, defalutVol);
    _source->volume = _vol;
    _playOnStart = std::exchange(_source->playOnAwake, false);
}

void AudioPlayer::Start() {
    if (_playOnStart && _source && _source->clip) Play(_source->clip);
}

void AudioPlayer::SetVol(float vol) {
    _vol = vol;
    if (auto* source = _source.Get()) {
        source->volume = vol;
        source->Sync();
    }
    Engine::PlayerPrefs::SetFloat(saveKey, vol);
    if (auto* source = _source.Get(); source && vol > 0 && source->loop && source->clip && !source->IsPlaying())
        Play(source->clip);
}

void AudioPlayer::Play(const std::string& clipPath) {
    auto clip = LumoPlugin::Update::UResources::Load<Engine::AudioClip>(clipPath);
    if (!clip) {
        Engine::Log::Warning("AudioPlayer: no clip at " + clipPath);
        return;
    }
    Play(clip);
}

void AudioPlayer::Play(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!clip) throw std::invalid_argument("clip");
    auto* source = _source.Get();
    if (!source || !(_vol > 0)) return;
    if (source->loop) {
        source->Stop();
        source->clip = clip;
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
}

}  // namespace UI
