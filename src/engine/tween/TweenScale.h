#pragma once

#include "engine/core/Vector3.h"
#include "engine/tween/Tweener.h"

namespace Engine {

// The object's local scale.
class TweenScale : public Tweener {
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};

    // Plays once, linearly, from the object's current value to `to`.
    static TweenScale* Begin(Object* object, float duration, Vector3 to);

    void Bind(Fields& f) override;

protected:
    void Apply(float eased) override;
    void FromCurrent() override;
};

}  // namespace Engine
