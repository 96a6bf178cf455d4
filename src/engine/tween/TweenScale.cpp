/*
 * Blends the object's local scale without clamping, so an overshooting ease can pass `to`.
 */
#include "engine/tween/TweenScale.h"

#include "engine/core/Object.h"

namespace Engine {

void TweenScale::Apply(float eased) { GetObject()->localScale = from + (to - from) * eased; }

void TweenScale::FromCurrent() { from = GetObject()->localScale; }

}  // namespace Engine
