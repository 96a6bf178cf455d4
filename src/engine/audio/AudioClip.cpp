/*
 * Works out how long a WAV or Ogg Vorbis sound lasts by reading its headers, without decoding any
 * audio. FromBytes recognises the container by its leading tags, measures it with WavLength or
 * OggLength, and keeps the encoded bytes beside the result. RegisterLoader hands the same path to
 * the asset system, with the asset's path as the clip's name.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <stdexcept>

#include "engine/assets/AssetLoaders.h"

namespace Engine {

namespace {

// The top byte is widened first: promoted to plain int, a value of 128 or more shifted by 24 would
// reach the sign bit.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

std::uint64_t Le64(const std::uint8_t* p) { return Le32(p) | (std::uint64_t(Le32(p + 4)) << 32); }

bool StartsWith(std::span<const std::uint8_t> bytes, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

// Data size over byte rate, walking the chunks; 0 when a chunk is missing or broken.
float WavLength(std::span<const std::uint8_t> bytes) {
    std::uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = Le32(bytes.data() + at + 4);
        // The byte rate is the four bytes at offset 8 of the chunk's body, so both the declared
        // size and the bytes really present must reach 12.
        if (StartsWith(bytes, at, "fmt ") && size >= 12 && at + 8 + 12 <= bytes.size())
            byteRate = Le32(bytes.data() + at + 8 + 8);
        if (StartsWith(bytes, at, "data")) {
            // A declared size beyond the end of the file is cut to what is there. With 352800
            // bytes available at 176400 bytes a second the result is 2 seconds.
            auto available = static_cast<std::uint32_t>(std::min<size_t>(size, bytes.size() - at - 8));
            return byteRate ? static_cast<float>(available) / static_cast<float>(byteRate) : 0.0f;
        }
        // Chunk bodies are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return 0;
}

// The last page's granule position over the Vorbis sample rate.
float OggLength(std::span<const std::uint8_t> bytes) {
    std::uint32_t rate = 0;
    for (size_t i = 0; i + 16 <= bytes.size() && i < 512; ++i)
        if (bytes[i] == 1 && StartsWith(bytes, i + 1, "vorbis")) {
            // Past the type byte and "vorbis" (7 bytes) come a 4-byte version and a 1-byte channel
            // count, which puts the rate at offset 12.
            rate = Le32(bytes.data() + i + 12);
            break;
        }
    if (rate == 0) return 0;
    // Scanning backwards meets the last page first. Decrementing inside the test keeps the
    // unsigned index from wrapping below zero.
    for (size_t i = bytes.size() >= 14 ? bytes.size() - 14 : 0; i-- > 0;)
        if (StartsWith(bytes, i, "OggS")) {
            std::uint64_t granule = Le64(bytes.data() + i + 6);
            // All bits set means that no packet ends on this page, so it carries no position and
            // an earlier page is tried.
            if (granule == ~std::uint64_t{0}) continue;
            return static_cast<float>(static_cast<double>(granule) / rate);
        }
    return 0;
}

}  // namespace

AudioClip::AudioClip(std::vector<std::uint8_t> bytes, std::string name, float length)
    : _bytes(std::move(bytes)), _name(std::move(name)), _length(length) {}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    float length;
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        length = WavLength(bytes);
    else if (StartsWith(bytes, 0, "OggS"))
        length = OggLength(bytes);
    else
        throw std::runtime_error("not a WAV or Ogg sound: " + name);
    return std::make_shared<AudioClip>(std::move(bytes), std::move(name), length);
}

void AudioClip::RegisterLoader() {
    AssetLoaders::Register<AudioClip>({".ogg", ".wav"}, [](const AssetData& data) {
        return FromBytes(data.bytes, data.path);
    });
}

}  // namespace Engine
