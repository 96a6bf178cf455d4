#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RunValue.h"
#include "engine/core/Vector2.h"

namespace Engine {
class Canvas;
}

namespace UI {

// Fits the portrait design to the device: bars beyond the supported aspect
// range, and a safe panel that keeps the whole design size inside the notches.
class ScreenFit : public Engine::Component {
public:
    static ScreenFit* Ins() { return Instance().Get(); }

    Engine::Ref<Engine::Canvas> Canvas;
    Engine::Vector2 Tall{1125, 2436};  // tallest supported aspect, width and height
    Engine::Vector2 Wide{3, 4};        // widest supported aspect
    bool BottomMargin = true;          // keep the safe area's bottom inset
    Engine::Ref<Engine::Object> GameArea;
    Engine::Ref<Engine::Object> SafeArea;
    Engine::Ref<Engine::Object> LeftEdge, RightEdge, TopEdge, BottomEdge;
    Engine::Vector2 lastSize{0, 0};

    bool Check() const;
    static Engine::Vector2 GetMainGameViewSize();
    // The device safe area in design units centred on the screen, clipped to gameRect.
    Engine::Rect GetSafeAreaRect(float scale, const Engine::Rect& gameRect) const;
    // Lays out now if the screen size changed since the last layout.
    void Layout();

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FitSafeArea(float scale);

    Engine::Vector2 _lastRectSize;
    bool _pending = false;
    static Engine::Ref<ScreenFit>& Instance() { return Engine::RunValue<ScreenFit, Engine::Ref<ScreenFit>>::Get(); }
};

}  // namespace UI
