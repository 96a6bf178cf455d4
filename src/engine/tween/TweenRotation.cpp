/*
 * Turns the object by the z values alone; x and y of either end have no effect.
 */
#include "engine/tween/TweenRotation.h"

#include "engine/core/Object.h"

namespace Engine {

void TweenRotation::Apply(float eased) { GetObject()->localRotation = from.z + (to.z - from.z) * eased; }

void TweenRotation::FromCurrent() { from = {0, 0, GetObject()->localRotation}; }

}  // namespace Engine
