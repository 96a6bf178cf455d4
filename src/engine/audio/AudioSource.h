#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class AudioClip;

// Plays clips on the current audio device. Changes to volume and mute reach
// sounds already playing on the next frame (or at once through Sync).
class AudioSource : public Component {
public:
    float volume = 1;  // 0..1
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    std::shared_ptr<AudioClip> clip;

    // Restarts `clip` on the source's own voice.
    void Play();
    // Plays on top of whatever is playing, at volume * volumeScale; never loops.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // Stops the clip and the one-shots.
    void Stop();
    bool IsPlaying() const;
    // Pushes volume and mute to the playing voices now.
    void Sync();

    float EffectiveVolume(float scale = 1) const;

    // Template fields: volume, mute, loop, playOnAwake, clip (a resource path).
    void Bind(Fields& fields) override;
    // Templates learn the "AudioSource" component.
    static void Register();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        int voice;
        float scale;
    };
    int _voice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace Engine
