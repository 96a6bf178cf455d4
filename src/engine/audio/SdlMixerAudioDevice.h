#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace Engine {

// SDL2_mixer on the sound card: every voice is a decoded chunk on a mixer channel.
class SdlMixerAudioDevice : public AudioDevice {
public:
    static constexpr int CHANNELS = 32;

    // Null (logged) when no audio device can be opened; the host falls back to the null device.
    static std::unique_ptr<SdlMixerAudioDevice> Open();
    ~SdlMixerAudioDevice() override;

    int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void StopAll() override;

private:
    struct Decoded;
    SdlMixerAudioDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(int voice) const;

    std::map<const AudioClip*, std::unique_ptr<Decoded>> _chunks;
    std::vector<int> _channelVoice = std::vector<int>(CHANNELS, 0);
    int _nextVoice = 1;
};

}  // namespace Engine
