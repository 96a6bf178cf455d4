#pragma once

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The default of every tween, as in most tween libraries.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// Maps 0..1 to the eased progress; 0 and 1 are fixed points.
float Evaluate(Ease ease, float t);

}  // namespace Engine
