#pragma once

#include <cstdint>

#include "engine/core/Color.h"

namespace Engine {

// 8-bit colour as the GPU wants it; laid out like SDL_Color so vertices go to the renderer as they are.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static constexpr Color32 From(Color c) {
        return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    }
    constexpr bool operator==(const Color32&) const = default;

private:
    static constexpr std::uint8_t Channel(float v) {
        return v <= 0 ? 0 : v >= 1 ? 255 : static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace Engine
