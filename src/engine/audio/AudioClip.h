#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

// A sound file (.wav or .ogg) held encoded; a device decodes it on first play.
class AudioClip : public Trackable {
public:
    // Throws std::runtime_error when the bytes are neither RIFF/WAVE nor Ogg.
    static std::shared_ptr<AudioClip> FromBytes(std::vector<std::uint8_t> bytes, std::string name);
    AudioClip(std::vector<std::uint8_t> bytes, std::string name, float length);

    // The resource path it was loaded by ("Audio/tip_succeed").
    const std::string& Name() const { return _name; }
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    // Seconds, read from the file's headers; 0 when they do not say.
    float Length() const { return _length; }

    // Resources learns .ogg and .wav clips.
    static void RegisterLoader();

private:
    std::vector<std::uint8_t> _bytes;
    std::string _name;
    float _length;
};

}  // namespace Engine
