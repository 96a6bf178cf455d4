#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunValue.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class CanvasGroup;
}

namespace UI {

// The full-screen black overlay that screens fade in from. One per scene.
class Black : public Engine::Component {
public:
    static Black* Ins() { return Instance().Get(); }

    Engine::Ref<Engine::CanvasGroup> group;  // on its own object when unset
    Engine::Sequence s;

    // Black at once, then clear over duration.
    void FadeIn(float duration, std::function<void()> onFadeIn = {});
    // To black over half the duration, onFadeOut, then clear over the other half.
    void FadeOutIn(float duration, std::function<void()> onFadeOut = {}, std::function<void()> onFadeIn = {});

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Tween FadeTo(float alpha, float duration);
    void Begin(float alpha);

    static Engine::Ref<Black>& Instance() { return Engine::RunValue<Black, Engine::Ref<Black>>::Get(); }
};

}  // namespace UI
