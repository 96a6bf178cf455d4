/*
 * Gives the component tween a two-dimensional value and the hooks that read and write an object's
 * anchored position.
 */
#pragma once

#include "engine/core/Vector2.h"
#include "engine/tween/ValueTweener.h"

namespace Engine {

// The object's anchored position.
class TweenPosition : public ValueTweener<TweenPosition, Vector2> {
public:
    TweenPosition() : ValueTweener(Vector2{}) {}

protected:
    void Apply(float eased) override;
    void FromCurrent() override;
};

}  // namespace Engine
