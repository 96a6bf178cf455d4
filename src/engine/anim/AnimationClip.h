#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Named keyframes over properties of an object and its descendants. Values
// between keys are linear. Files end in ".anim.json":
// {"name": "FindWordSuccess", "length": 0.6, "loop": false, "tracks": [
//     {"path": "Text", "property": "scale", "keys": [[0, [1, 1]], [0.2, [1.3, 1.3]], [0.6, [1, 1]]]}]}
struct AnimationClip {
    struct Key {
        float time = 0;
        std::vector<float> value;
    };
    struct Track {
        std::string path;      // relative to the animated object; "" is the object itself
        std::string property;  // a name known to AnimationProperties
        std::vector<Key> keys; // by time
    };

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;

    // Throws LumoPlugin::Data::Json::JsonException on malformed text.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text);
    static void RegisterLoader();
};

}  // namespace Engine
