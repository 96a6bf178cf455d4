#pragma once

#include "engine/templates/Fields.h"
#include "engine/tween/Tweener.h"

namespace Engine {

// A tween component of one value type: `from` and `to` as template fields, and Begin to
// start one on any object from where its property is now.
template <class Self, class V>
class ValueTweener : public Tweener {
public:
    V from;
    V to;

    // Plays once, linearly, from the object's current value to `to`.
    static Self* Begin(Object* object, float duration, V end) {
        Self* tween = Prepare<Self>(object, duration);
        if (!tween) return nullptr;
        tween->to = end;
        tween->Launch();
        return tween;
    }

    void Bind(Fields& f) override {
        Tweener::Bind(f);
        f("from", from);
        f("to", to);
    }

protected:
    explicit ValueTweener(V initial) : from(initial), to(initial) {}
};

}  // namespace Engine
