#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace UI {

// One audio source with a volume kept in the plain preference store under saveKey,
// so the music and sound switches survive a restart. A source set to play on awake
// plays through the player instead, so a volume of 0 keeps it from starting at all.
class AudioPlayer : public Engine::Component {
public:
    std::string saveKey = "Vol";
    float defalutVol = 1;

    float Vol() const { return _vol; }
    // Stores the volume, applies it to the source and writes it through. Turning a
    // looping source up from silence starts its clip when it is not playing.
    void SetVol(float vol);
    Engine::AudioSource* Source() const { return _source.Get(); }

    // Loads the clip through the resource loader; a path that loads nothing is logged and skipped.
    void Play(const std::string& clipPath);
    // Throws std::invalid_argument("clip") for a missing clip. Nothing plays at volume 0;
    // a looping source (music) switches to the clip, others play it on top.
    void Play(const std::shared_ptr<Engine::AudioClip>& clip);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Start() override;

private:
    float _vol = 1;
    bool _playOnStart = false;
    Engine::Ref<Engine::AudioSource> _source;
};

}  // namespace UI
