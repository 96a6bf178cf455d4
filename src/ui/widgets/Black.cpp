#include "ui/widgets/Black.h"

#include "engine/templates/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

void Black::Bind(Engine::Fields& f) { f("group", group); }

void Black::Awake() {
    Instance() = this;
    if (!group) group = GetComponent<Engine::CanvasGroup>();
    if (!group) group = GetObject()->AddComponent<Engine::CanvasGroup>();
    GetObject()->SetActive(false);
}

void Black::OnDestroy() {
    s.Kill();
    if (Instance().Get() == this) Instance().Reset();
}

Engine::Tween Black::FadeTo(float alpha, float duration) {
    Engine::Ref<Engine::CanvasGroup> target = group;
    return Engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                              [target](float a) {
                                  if (auto* g = target.Get()) g->alpha = a;
                              },
                              alpha, duration, this);
}

void Black::Begin(float alpha) {
    s.Kill();
    GetObject()->SetActive(true);
    if (auto* g = group.Get()) g->alpha = alpha;
}

void Black::FadeIn(float duration, std::function<void()> onFadeIn) {
    Begin(1);
    Engine::Ref<Black> self(this);
    s = Engine::Tweens::NewSequence();
    s.Append(FadeTo(0, duration));
    s.AppendCallback([self, onFadeIn = std::move(onFadeIn)] {
        if (auto* black = self.Get()) black->GetObject()->SetActive(false);
        if (onFadeIn) onFadeIn();
    });
}

void Black::FadeOutIn(float duration, std::function<void()> onFadeOut, std::function<void()> onFadeIn) {
    Begin(0);
    Engine::Ref<Black> self(this);
    s = Engine::Tweens::NewSequence();
    s.Append(FadeTo(1, duration / 2));
    s.AppendCallback([onFadeOut = std::move(onFadeOut)] {
        if (onFadeOut) onFadeOut();
    });
    s.Append(FadeTo(0, duration / 2));
    s.AppendCallback([self, onFadeIn = std::move(onFadeIn)] {
        if (auto* black = self.Get()) black->GetObject()->SetActive(false);
        if (onFadeIn) onFadeIn();
    });
}

}  // namespace UI
