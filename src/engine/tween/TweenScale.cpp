#include "engine/tween/TweenScale.h"

#include "engine/templates/Fields.h"
#include "engine/tween/Tweens.h"

namespace Engine {

void TweenScale::Bind(Fields& f) {
    f("to", to);
    f("duration", duration);
}

void TweenScale::OnEnable() {
    _from = GetObject()->localScale;
    _tween = Tweens::Scale(GetObject(), to, duration).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void TweenScale::OnDisable() {
    _tween.Kill();
    if (Object* o = GetObject()) o->localScale = _from;
}

}  // namespace Engine
