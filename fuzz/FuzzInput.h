#pragma once

// Small helpers shared by the fuzz targets.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Paths.h"
#include "engine/core/Log.h"

namespace Fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return size ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view();
}

inline std::vector<std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return size ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

// A broken property of the code under test: reported like a crash, so the input is kept.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz: %s\n%.*s\n", what, static_cast<int>(std::min<std::size_t>(detail.size(), 2000)),
                 detail.data());
    std::abort();
}

// Hostile inputs log on every run; the fuzzer's own output is what matters.
inline void QuietLog() { Engine::Log::SetQuiet(true); }

// Key assets and content come from the checkout, as the game's own resources.
inline void UseShippedResources() {
    QuietLog();
    Engine::Paths::SetResourcesPath(WG_SOURCE_DIR "/assets/Resources");
}

// Splits off the first bytes of an input as small numbers that shape a case.
class Shape {
public:
    Shape(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    int Take(int modulo) {
        if (_at >= _size) return 0;
        return _data[_at++] % modulo;
    }
    std::string_view Rest() const { return Text(_data + _at, _size - _at); }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

}  // namespace Fuzz
