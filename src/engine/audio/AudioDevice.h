#pragma once

#include <memory>

namespace Engine {

class AudioClip;

// Where sources send their sounds. A voice is one playing clip; ids start at 1
// and are never reused, so a stale id is simply not playing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // 0 when the clip could not be played (logged).
    virtual int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void StopAll() = 0;

    // The device the sources use; a recording null device until the host chooses.
    static AudioDevice& Current();
    // Null puts a fresh null device back.
    static void Use(std::unique_ptr<AudioDevice> device);
};

}  // namespace Engine
