#pragma once

#include "engine/core/Vector2.h"
#include "engine/tween/Tweener.h"

namespace Engine {

// The object's anchored position.
class TweenPosition : public Tweener {
public:
    Vector2 from;
    Vector2 to;

    // Plays once, linearly, from the object's current value to `to`.
    static TweenPosition* Begin(Object* object, float duration, Vector2 to);

    void Bind(Fields& f) override;

protected:
    void Apply(float eased) override;
    void FromCurrent() override;
};

}  // namespace Engine
