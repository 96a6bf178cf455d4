/*
 * Simulates playback with a clock: Play logs the request and stores when the voice would end, and
 * IsPlaying compares that with the present time. The record of played sounds is separate from the
 * voices, so stopping a voice does not erase it.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"

namespace Engine {

int NullAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    _played.push_back({clip->Name(), volume, loop});
    int id = _nextVoice++;
    // A 2-second clip started at 10 ends at 12; one of length 0 is over at once unless it loops.
    _voices[id] = {volume, loop, Time::RealtimeSinceStartup() + clip->Length()};
    return id;
}

void NullAudioDevice::Stop(int voice) { _voices.erase(voice); }

void NullAudioDevice::SetVolume(int voice, float volume) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
}

bool NullAudioDevice::IsPlaying(int voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    return it->second.loop || Time::RealtimeSinceStartup() < it->second.endsAt;
}

void NullAudioDevice::StopAll() { _voices.clear(); }

bool NullAudioDevice::WasPlayed(const std::string& clip) const {
    return std::any_of(_played.begin(), _played.end(), [&](const PlayedSound& s) { return s.clip == clip; });
}

float NullAudioDevice::VolumeOf(int voice) const {
    // IsPlaying is true only for an id in the map, so at() cannot throw here.
    return IsPlaying(voice) ? _voices.at(voice).volume : -1.0f;
}

}  // namespace Engine
