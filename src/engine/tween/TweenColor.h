#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tweener.h"

namespace Engine {

// The colour of the image or text on the object.
class TweenColor : public Tweener {
public:
    Color from{1, 1, 1, 1};
    Color to{1, 1, 1, 1};

    // Plays once, linearly, from the object's current value to `to`.
    static TweenColor* Begin(Object* object, float duration, Color to);

    void Bind(Fields& f) override;

protected:
    void Apply(float eased) override;
    void FromCurrent() override;
};

}  // namespace Engine
