/*
 * Blends the object's graphic from one colour to the other; without a graphic nothing is written
 * and `from` keeps its value.
 */
#include "engine/tween/TweenColor.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void TweenColor::Apply(float eased) {
    if (auto* graphic = GetComponent<Graphic>()) graphic->color = Color::Lerp(from, to, eased);
}

void TweenColor::FromCurrent() {
    if (auto* graphic = GetComponent<Graphic>()) from = graphic->color;
}

}  // namespace Engine
