#pragma once

#include "engine/core/Vector3.h"
#include "engine/tween/ValueTweener.h"

namespace Engine {

// The object's rotation as Euler angles in degrees; a flat UI turns about z only.
class TweenRotation : public ValueTweener<TweenRotation, Vector3> {
public:
    TweenRotation() : ValueTweener(Vector3{}) {}

protected:
    void Apply(float eased) override;
    void FromCurrent() override;
};

}  // namespace Engine
