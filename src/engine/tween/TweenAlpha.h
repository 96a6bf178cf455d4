#pragma once

#include "engine/tween/Tweener.h"

namespace Engine {

// The opacity of the object: its opacity group when it has one, else its image or text.
class TweenAlpha : public Tweener {
public:
    float from = 1;
    float to = 1;

    // Plays once, linearly, from the object's current value to `to`.
    static TweenAlpha* Begin(Object* object, float duration, float to);

    void Bind(Fields& f) override;

protected:
    void Apply(float eased) override;
    void FromCurrent() override;

private:
    void Set(float alpha);
};

}  // namespace Engine
