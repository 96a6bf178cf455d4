#pragma once

#include "engine/tween/ValueTweener.h"

namespace Engine {

// The opacity of the object: its opacity group when it has one, else its image or text.
class TweenAlpha : public ValueTweener<TweenAlpha, float> {
public:
    TweenAlpha() : ValueTweener(1.0f) {}

protected:
    void Apply(float eased) override;
    void FromCurrent() override;

private:
    void Set(float alpha);
};

}  // namespace Engine
