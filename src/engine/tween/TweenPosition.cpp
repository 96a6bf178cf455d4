/*
 * Blends the object's anchored position without clamping, so an overshooting ease carries it past
 * `to`.
 */
#include "engine/tween/TweenPosition.h"

#include "engine/core/Object.h"

namespace Engine {

void TweenPosition::Apply(float eased) { GetObject()->anchoredPosition = from + (to - from) * eased; }

void TweenPosition::FromCurrent() { from = GetObject()->anchoredPosition; }

}  // namespace Engine
