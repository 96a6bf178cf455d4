/*
 * A float RGBA colour value with compile-time arithmetic for tinting, fading and blending; no
 * operation here clamps its result to the 0..1 range.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// Linear 0..1 channels, as templates and tweens use them.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // Exact float comparison, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color Lerp(Color x, Color y, float t) {
        // Alpha blends like the other channels. From 0.2 to 0.6 at t = 0.5 gives 0.4; t outside
        // 0..1 extrapolates.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
    static std::optional<Color> FromHex(std::string_view text);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace Engine
