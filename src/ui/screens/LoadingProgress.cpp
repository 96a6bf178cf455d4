#include "ui/screens/LoadingProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/templates/Fields.h"
#include "engine/time/Time.h"
#include "ui/screens/LoadingItem.h"

namespace UI {

void LoadingProgress::Bind(Engine::Fields& f) {
    f("fill", fill);
    f("percent", percent);
    f("minWidth", minWidth);
    f("halfTime", halfTime);
    f("limit", limit);
}

void LoadingProgress::OnEnable() {
    _progress = 0;
    Show();
}

void LoadingProgress::Update() {
    float dt = Engine::Time::UnscaledDeltaTime();
    float keep = halfTime > 0 ? std::exp2(-dt / halfTime) : 0.0f;
    _progress = limit - (limit - _progress) * keep;
    Show();
}

void LoadingProgress::Show() {
    if (Engine::Object* bar = fill.Get(); bar && bar->Parent()) {
        float track = bar->Parent()->RectSize().x;
        bar->SetSize({std::max(std::min(minWidth, track), track * _progress), bar->RectSize().y});
    }
    if (auto* label = percent.Get()) label->SetText(std::to_string(static_cast<int>(_progress * 100)) + "%");
}

}  // namespace UI
