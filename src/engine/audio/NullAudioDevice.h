#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// What a source asked to play.
struct PlayedSound {
    std::string clip;  // the clip's resource path
    float volume = 1;
    bool loop = false;
};

// Plays nothing and records everything: headless runs and tests read it. A voice
// lasts its clip's length in unscaled frame time, or until stopped when looping.
class NullAudioDevice : public AudioDevice {
public:
    int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void StopAll() override;

    const std::vector<PlayedSound>& Played() const { return _played; }
    bool WasPlayed(const std::string& clip) const;
    void ClearRecord() { _played.clear(); }
    // The volume a voice plays at now; -1 when it is not playing.
    float VolumeOf(int voice) const;

private:
    struct Voice {
        float volume;
        bool loop;
        double endsAt;
    };
    std::vector<PlayedSound> _played;
    std::map<int, Voice> _voices;
    int _nextVoice = 1;
};

}  // namespace Engine
