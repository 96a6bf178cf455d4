/*
 * Turns linear progress into eased progress with pure functions. Each family has one basic curve,
 * and Out and InOut derive the other variants from an ease-in by mirroring it, so a change to a
 * basic curve changes its whole family. Evaluate picks the curve and pins both ends.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
// Sets how far Back dips below 0: about -0.1 at its lowest, near t = 0.42.
constexpr float BACK = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own low point. The comma operator shifts
// t before the value is computed.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) return t -= 1.5f / 2.75f, 7.5625f * t * t + 0.75f;
    if (t < 2.5f / 2.75f) return t -= 2.25f / 2.75f, 7.5625f * t * t + 0.9375f;
    return t -= 2.625f / 2.75f, 7.5625f * t * t + 0.984375f;
}

// Runs the curve at double speed and half height, then its mirror image. With Quad, 0.75 gives 1 -
// 0.25 / 2 = 0.875. The halves meet at 0.5 because in(1) is 1.
float InOut(float t, float (*in)(float)) { return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2; }
float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return t * t * t * t; }
float Sine(float t) { return 1 - std::cos(t * PI / 2); }
// The power alone would give about 0.001 at 0.
float Expo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
float Back(float t) { return t * t * ((BACK + 1) * t - BACK); }
float Elastic(float t) {
    if (t <= 0 || t >= 1) return t;
    // A sine wave with a period of 0.3 whose swing grows towards t = 1, so values go below 0 on
    // the way.
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * PI / 3));
}
float Bounce(float t) { return 1 - OutBounce(1 - t); }
// Plays the curve backwards and upside down: with Quad, 0.25 gives 1 - 0.5625 = 0.4375.
float Out(float t, float (*in)(float)) { return 1 - in(1 - t); }
}  // namespace

float Evaluate(Ease ease, float t) {
    // Pins the ends exactly, whatever rounding the curves have, and clamps progress outside the
    // range.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Sine(t);
        case Ease::OutSine: return Out(t, Sine);
        case Ease::InOutSine: return InOut(t, Sine);
        case Ease::InQuad: return Quad(t);
        case Ease::OutQuad: return Out(t, Quad);
        case Ease::InOutQuad: return InOut(t, Quad);
        case Ease::InCubic: return Cubic(t);
        case Ease::OutCubic: return Out(t, Cubic);
        case Ease::InOutCubic: return InOut(t, Cubic);
        case Ease::InQuart: return Quart(t);
        case Ease::OutQuart: return Out(t, Quart);
        case Ease::InOutQuart: return InOut(t, Quart);
        case Ease::InExpo: return Expo(t);
        case Ease::OutExpo: return Out(t, Expo);
        case Ease::InOutExpo: return InOut(t, Expo);
        case Ease::InBack: return Back(t);
        case Ease::OutBack: return Out(t, Back);
        case Ease::InOutBack: return InOut(t, Back);
        case Ease::InElastic: return Elastic(t);
        case Ease::OutElastic: return Out(t, Elastic);
        case Ease::InOutElastic: return InOut(t, Elastic);
        case Ease::InBounce: return Bounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, Bounce);
    }
    // A value outside the enum behaves as Linear.
    return t;
}

}  // namespace Engine
