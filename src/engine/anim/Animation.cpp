#include "engine/anim/Animation.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
std::vector<float> ValueAt(const AnimationClip::Track& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (keys[i].time < time) ++i;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1;
    std::vector<float> value(a.value.size());
    for (size_t k = 0; k < value.size(); ++k) {
        float to = k < b.value.size() ? b.value[k] : a.value[k];
        value[k] = a.value[k] + (to - a.value[k]) * t;
    }
    return value;
}
}  // namespace

void Animation::Bind(Fields& f) {
    f("clips", clips);
    f("defaultClip", defaultClip);
    f("playAutomatically", playAutomatically);
    if (!defaultClip.empty() && !GetClip(defaultClip)) f.Fail("defaultClip", "none of the clips is named '" + defaultClip + "'");
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (auto& clip : clips)
        if (clip && clip->name == name) return clip.get();
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    const AnimationClip* clip = GetClip(name.empty() ? defaultClip : name);
    if (!clip) {
        Log::Warning("Animation on '" + GetObject()->Name() + "': no clip '" + (name.empty() ? defaultClip : name) + "'");
        return false;
    }
    _playing = _last = clip;
    _time = 0;
    Sample(*clip, 0);
    return true;
}

void Animation::Stop() { _playing = nullptr; }

void Animation::Rewind() {
    const AnimationClip* clip = _playing ? _playing : (_last ? _last : GetClip(defaultClip));
    _time = 0;
    if (clip) Sample(*clip, 0);
}

void Animation::Sample(const AnimationClip& clip, float time) {
    for (const auto& track : clip.tracks) {
        if (track.keys.empty()) continue;
        Object* target = track.path.empty() ? GetObject() : GetObject()->Find(track.path);
        if (!target) continue;
        AnimationProperties::Apply(*target, track.property, ValueAt(track, time));
    }
}

void Animation::OnEnable() {
    if (playAutomatically && !defaultClip.empty()) Play();
}

void Animation::Update() {
    if (!_playing) return;
    _time += Time::DeltaTime();
    const AnimationClip& clip = *_playing;
    if (_time >= clip.length) {
        if (clip.loop && clip.length > 0) {
            while (_time >= clip.length) _time -= clip.length;
        } else {
            Sample(clip, clip.length);
            _playing = nullptr;
            return;
        }
    }
    Sample(clip, _time);
}

}  // namespace Engine
