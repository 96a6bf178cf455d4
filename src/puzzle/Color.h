#pragma once

namespace Game {

// A colour with components in 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    bool operator==(const Color&) const = default;
};

}  // namespace Game
