/*
 * Gives the component tween a scale value whose ends both start at 1, so ends left unset keep
 * normal size.
 */
#pragma once

#include "engine/core/Vector3.h"
#include "engine/tween/ValueTweener.h"

namespace Engine {

// The object's local scale.
class TweenScale : public ValueTweener<TweenScale, Vector3> {
public:
    TweenScale() : ValueTweener(Vector3{1, 1, 1}) {}

protected:
    void Apply(float eased) override;
    void FromCurrent() override;
};

}  // namespace Engine
