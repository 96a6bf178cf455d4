#include "ui/widgets/FullScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "ui/widgets/ScreenFit.h"

namespace UI {

void FullScreen::Bind(Engine::Fields& f) {
    f("ExtendToTop", ExtendToTop);
    f("ExtendToBottom", ExtendToBottom);
    f("ExtendToLeft", ExtendToLeft);
    f("ExtendToRight", ExtendToRight);
}

void FullScreen::OnEnable() {
    _last = {};
    Fit();
}

// The fit follows the game area, the safe panel and the parent, any of which a resize moves.
void FullScreen::Update() { Fit(); }

Engine::Rect FullScreen::Cover() const {
    ScreenFit* fit = ScreenFit::Ins();
    if (!fit || !fit->GameArea) return {};
    Engine::Rect game = fit->GameArea->GetRect();
    Engine::Object* safe = fit->SafeArea.Get();
    if (!safe) return game;
    Engine::Vector2 size = safe->RectSize();
    size = {size.x * safe->localScale.x, size.y * safe->localScale.y};
    Engine::Vector2 centre = safe->LocalPosition() +
                             Engine::Vector2{(0.5f - safe->pivot.x) * size.x, (0.5f - safe->pivot.y) * size.y};
    float left = ExtendToLeft ? game.x : centre.x - size.x / 2;
    float right = ExtendToRight ? game.x + game.width : centre.x + size.x / 2;
    float bottom = ExtendToBottom ? game.y : centre.y - size.y / 2;
    float top = ExtendToTop ? game.y + game.height : centre.y + size.y / 2;
    return {left, bottom, right - left, top - bottom};
}

void FullScreen::Fit() {
    Engine::Object* self = GetObject();
    Engine::Object* parent = self->Parent();
    ScreenFit* fit = ScreenFit::Ins();
    if (!parent || !fit || !fit->GameArea) return;
    Engine::Rect cover = Cover();
    // Game-area space to the parent's: through the world, whatever lies between.
    Engine::Object* area = fit->GameArea.Get();
    Engine::Vector2 a = parent->InverseTransformPoint(area->TransformPoint({cover.x, cover.y}));
    Engine::Vector2 b = parent->InverseTransformPoint(area->TransformPoint({cover.x + cover.width, cover.y + cover.height}));
    Engine::Rect target{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (target == _last) return;
    _last = target;
    self->anchorMin = self->anchorMax = {0.5f, 0.5f};
    self->sizeDelta = target.Size();
    self->SetLocalPosition({target.x + self->pivot.x * target.width, target.y + self->pivot.y * target.height});
}

}  // namespace UI
