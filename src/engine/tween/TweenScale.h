#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

// A scale pulse started on its object: while enabled the object swings between its
// own scale and `to`, back and forth; disabled, it returns to its own scale.
class TweenScale : public Component {
public:
    Vector3 to{1.1f, 1.1f, 1};
    float duration = 0.5f;  // one way, seconds

    bool IsPlaying() const { return _tween.IsPlaying(); }

    void Bind(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Tween _tween;
    Vector3 _from{1, 1, 1};
};

}  // namespace Engine
