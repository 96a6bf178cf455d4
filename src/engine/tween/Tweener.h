#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CallbackList.h"

namespace Engine {

enum class TweenStyle : std::int32_t {
    Once = 0,      // plays to the end, then disables itself
    Loop = 1,      // starts over at the end
    PingPong = 2,  // turns back at each end
};

// A tween kept as a component on its object: while enabled it moves a factor from
// 0 to 1 (or back) over `duration` and hands the eased factor to its subclass,
// which sets one property between `from` and `to`. Templates place these to
// animate a screen as it opens; code starts one on any object with Begin.
class Tweener : public Component {
public:
    TweenStyle style = TweenStyle::Once;
    Ease ease = Ease::Linear;
    float delay = 0;      // seconds before each play starts moving
    float duration = 1;   // one way, seconds
    bool ignoreTimeScale = true;  // UI motion keeps going while the game is paused
    CallbackList<> onFinished;    // a Once tween that reached its end

    float TweenFactor() const { return _factor; }
    bool IsForward() const { return _forward; }
    // Enables the tween and plays it towards `to` (forward) or `from`; keeps the factor.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to `from`, facing forward, with the delay to wait again; playing or not as before.
    void ResetToBeginning();
    // Applies the property at a factor without playing.
    void Sample(float factor);

    void Bind(Fields& f) override;

protected:
    void OnEnable() override;
    void Update() override;
    // Sets the property for an eased factor (0 = from, 1 = to; Back and Elastic eases overshoot).
    virtual void Apply(float eased) = 0;
    // Begin's hook: `from` becomes the property's value now.
    virtual void FromCurrent() = 0;

    // Finds or adds a T on the object, ready to play once from the current value over
    // duration; the caller sets `to` and calls Launch.
    template <class T>
    static T* Prepare(Object* object, float duration);
    // Plays a prepared tween, or with no duration puts it at its end at once.
    void Launch();

private:
    void Advance(float delta);

    float _factor = 0;
    float _waited = 0;
    bool _forward = true;
};

template <class T>
T* Tweener::Prepare(Object* object, float duration) {
    if (!object) return nullptr;
    T* tween = object->GetComponent<T>();
    if (!tween) {
        tween = object->AddComponent<T>();
        tween->SetEnabled(false);
    }
    Tweener* base = tween;  // FromCurrent is protected in T
    base->FromCurrent();
    tween->style = TweenStyle::Once;
    tween->ease = Ease::Linear;
    tween->duration = duration;
    tween->delay = 0;
    tween->_forward = true;
    tween->_factor = 0;
    tween->_waited = 0;
    return tween;
}

}  // namespace Engine
