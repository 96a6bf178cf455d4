#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace UI {

class LoadingItem;

// The loading screen's progress hint. Start-up reports no steps, so the bar
// eases towards nearly full and the screen is simply replaced when ready.
class LoadingProgress : public Engine::Component {
public:
    // A sliced bar anchored to the left of its track; it grows so its round ends keep their shape.
    Engine::Ref<Engine::Object> fill;
    float minWidth = 60;
    Engine::Ref<LoadingItem> percent;
    float halfTime = 0.6f;  // seconds to cover half of what is left
    float limit = 0.92f;    // never full before the hall is there

    float Progress() const { return _progress; }

    void Bind(Engine::Fields& f) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    float _progress = 0;
};

}  // namespace UI
