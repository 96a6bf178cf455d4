#pragma once

#include "engine/core/Vector3.h"
#include "engine/tween/Tweener.h"

namespace Engine {

// The object's rotation as Euler angles in degrees; a flat UI turns about z only.
class TweenRotation : public Tweener {
public:
    Vector3 from;
    Vector3 to;

    // Plays once, linearly, from the object's current value to `to`.
    static TweenRotation* Begin(Object* object, float duration, Vector3 to);

    void Bind(Fields& f) override;

protected:
    void Apply(float eased) override;
    void FromCurrent() override;
};

}  // namespace Engine
