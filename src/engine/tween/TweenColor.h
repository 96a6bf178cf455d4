#pragma once

#include "engine/core/Color.h"
#include "engine/tween/ValueTweener.h"

namespace Engine {

// The colour of the image or text on the object.
class TweenColor : public ValueTweener<TweenColor, Color> {
public:
    TweenColor() : ValueTweener(Color::White()) {}

protected:
    void Apply(float eased) override;
    void FromCurrent() override;
};

}  // namespace Engine
