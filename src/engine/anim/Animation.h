#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace Engine {

// Plays one of its clips on its object, in scaled time. The default clip plays
// by itself whenever the object is enabled, when playAutomatically is set.
class Animation : public Component {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::string defaultClip;
    bool playAutomatically = true;

    void Bind(Fields& f) override;

    // The default clip when name is empty. False when there is no such clip.
    bool Play(const std::string& name = "");
    void Stop();
    // Puts the playing (or default) clip back at its first frame.
    void Rewind();
    bool IsPlaying() const { return _playing != nullptr; }
    bool IsPlaying(const std::string& name) const { return _playing && _playing->name == name; }
    const AnimationClip* GetClip(const std::string& name) const;
    void AddClip(std::shared_ptr<AnimationClip> clip) { clips.push_back(std::move(clip)); }

    // Applies a clip at a time without playing it.
    void Sample(const AnimationClip& clip, float time);

protected:
    void OnEnable() override;
    void Update() override;

private:
    const AnimationClip* _playing = nullptr;
    const AnimationClip* _last = nullptr;
    float _time = 0;
};

}  // namespace Engine
