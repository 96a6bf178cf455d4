/*
 * Turns a component's clip, volume and mute settings into voices on the current audio device. The
 * source tracks one main voice, where 0 means none, and a list of one-shot voices with their own
 * scales. Update drops finished one-shots and then pushes the volume to the rest; disabling or
 * destroying the component stops them all.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Fields.h"

namespace Engine {

float AudioSource::EffectiveVolume(float scale) const {
    // Clamped after scaling, so volume 0.8 at scale 1.5 gives 1 rather than 1.2.
    return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
}

void AudioSource::Play() {
    auto& device = AudioDevice::Current();
    // The old voice must be stopped before its id is overwritten, or it would play on with nothing
    // left to stop it by.
    if (_voice) device.Stop(_voice);
    _voice = clip ? device.Play(clip, EffectiveVolume(), loop) : 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    auto& device = AudioDevice::Current();
    // Finished one-shots are dropped here as well as in Update, so repeated calls within a frame
    // do not pile up dead ids.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    // An id of 0 means the device refused the clip, and it is not recorded. The scale is kept so
    // that Sync can recompute the volume later.
    if (int voice = device.Play(oneShot, EffectiveVolume(volumeScale), false)) _oneShots.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    auto& device = AudioDevice::Current();
    if (_voice) device.Stop(_voice);
    _voice = 0;
    for (auto& s : _oneShots) device.Stop(s.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    auto& device = AudioDevice::Current();
    if (_voice && device.IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const OneShot& s) { return device.IsPlaying(s.voice); });
}

void AudioSource::Sync() {
    auto& device = AudioDevice::Current();
    if (_voice) device.SetVolume(_voice, EffectiveVolume());
    for (auto& s : _oneShots) device.SetVolume(s.voice, EffectiveVolume(s.scale));
}

void AudioSource::Bind(Fields& fields) {
    fields("volume", volume);
    fields("mute", mute);
    fields("loop", loop);
    fields("playOnAwake", playOnAwake);
    std::string clipPath;
    fields("clip", clipPath);
    // An empty path leaves the present clip alone, while a path that fails to load replaces it
    // with null.
    if (!clipPath.empty()) {
        clip = Resources::Load<AudioClip>(clipPath);
        if (!clip) Log::Warning("AudioSource: no clip " + clipPath);
    }
}

void AudioSource::Register() { ComponentRegistry::Register<AudioSource>("AudioSource"); }

void AudioSource::Start() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    auto& device = AudioDevice::Current();
    std::erase_if(_oneShots, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    Sync();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Engine
