#include "play/HighLightLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routines.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "play/HighLightMono.h"

namespace Game {

namespace {

using EColor = Engine::Color;
using Engine::Image;
using Engine::Object;
using Engine::Ref;
using Engine::Vector2;

// The hint ring's radii as shares of its width, those of the atlas picture it replaces.
constexpr float TIP_RING_OUTER = 44.0f / 96, TIP_RING_INNER = 35.0f / 96;
// The ring stands out a little beyond its cell.
constexpr float TIP_RING_SCALE = 1.5f;
// Stand-in side for a sprite the atlas does not have yet, so sizes stay finite.
constexpr float MISSING_SPRITE_SIDE = 64;

Vector2 SpriteSize(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (sprite && sprite->rect.width > 0 && sprite->rect.height > 0) return sprite->Size();
    return {MISSING_SPRITE_SIDE, MISSING_SPRITE_SIDE};
}

Engine::Tween FadeTo(Engine::Graphic* graphic, float alpha, float duration) {
    Ref<Engine::Graphic> ref = graphic;
    return Engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                              [ref](float a) { if (ref) ref->color.a = a; }, alpha, duration, graphic);
}

}  // namespace

Image* HighLightLayer::CreateHighLight(Vector2 position, EColor color) {
    Object* object = Object::Create("HighLight", GetObject());
    auto* image = object->AddComponent<Image>();
    object->AddComponent<HighLightMono>();
    Vector2 spriteSize = SpriteSize(_look.capsule);
    float m = std::max(spriteSize.x, spriteSize.y);
    _highLightScale = _cellSize / m * _look.thickness;
    object->localScale = {_highLightScale, _highLightScale, 1};
    object->anchorMin = object->anchorMax = {0, 1};
    object->sizeDelta = {m, m};
    object->anchoredPosition = position;
    image->sprite = _look.capsule;
    image->type = Image::Type::Sliced;
    image->color = color.WithAlpha(CAPSULE_ALPHA);
    image->raycastTarget = false;
    return image;
}

void HighLightLayer::SetHighLight(Image* highLight, Vector2 startLetterPosition, Vector2 endLetterPosition) {
    if (!highLight) return;
    Object* object = highLight->GetObject();
    Vector2 delta = endLetterPosition - startLetterPosition;
    float d = delta.Magnitude();
    Vector2 middle = startLetterPosition + delta / 2;
    Vector2 half = endLetterPosition - middle;
    float a = half.SqrMagnitude() > 0 ? std::acos(std::clamp(half.x / half.Magnitude(), -1.0f, 1.0f)) * 180.0f / 3.14159265f : 0;
    object->sizeDelta.x = (d + _cellSize * _look.thickness) / _highLightScale;
    object->anchoredPosition = middle;
    object->localRotation = endLetterPosition.y < middle.y ? -a : a;
}

Image* HighLightLayer::Draw(Vector2 startLetterPosition, Vector2 endLetterPosition, EColor color) {
    Image* capsule = CreateHighLight(startLetterPosition, color);
    SetHighLight(capsule, startLetterPosition, endLetterPosition);
    return capsule;
}

void HighLightLayer::BuildExtendCircle(Image* tmpHighLight) {
    if (!tmpHighLight) return;
    Object* capsule = tmpHighLight->GetObject();
    Vector2 native = SpriteSize(_look.glow);
    Object* object = Object::Create("ExtendCircle", capsule);
    auto* glow = object->AddComponent<Image>();
    glow->sprite = _look.glow;
    glow->type = Image::Type::Sliced;
    glow->raycastTarget = false;
    glow->color = tmpHighLight->color;
    float h1 = capsule->sizeDelta.y, w1 = capsule->sizeDelta.x, h2 = native.y;
    float s = h1 / h2;
    object->localScale = {s, s, 1};
    object->sizeDelta = {w1 / s, h2};
    Engine::Tweens::Size(object, {w1 / s + 0.4f * h2, h2 + 0.4f * h2}, 1);
    Engine::Tweens::NewSequence().Append(FadeTo(glow, 1, 0.5f)).Append(FadeTo(glow, 0, 0.5f)).SetTarget(glow);
}

std::vector<Image*> HighLightLayer::HighLights() const {
    std::vector<Image*> found;
    Object* container = GetObject();
    for (size_t i = 0; i < container->ChildCount(); ++i) {
        Object* child = container->GetChild(i);
        if (child->IsDestroying() || !child->GetComponent<HighLightMono>()) continue;
        if (auto* image = child->GetComponent<Image>()) found.push_back(image);
    }
    return found;
}

void HighLightLayer::Clear() {
    for (Image* capsule : HighLights()) {
        capsule->GetObject()->SetActive(false);
        Object::Destroy(capsule->GetObject());
    }
}

void HighLightLayer::ShowTipCircle(Object* cell, EColor color) {
    DestroyTipCircle();
    Object* object = Object::Create("TipCircle", cell);
    auto* image = object->AddComponent<Image>();
    image->sprite = _look.ring;
    image->color = color.WithAlpha(CAPSULE_ALPHA);
    image->raycastTarget = false;
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillAmount = 0;
    object->Stretch();
    float scale = _look.thickness * TIP_RING_SCALE;
    object->localScale = {scale, scale, 1};
    // Drawn at the size it is shown: the atlas picture, scaled up, showed steps along its edges.
    const Vector2 cellSize = cell->RectSize();
    const float toScreen = std::sqrt(std::fabs(cell->LocalToWorld().Determinant()));
    const int pixels = static_cast<int>(std::lround(std::min(cellSize.x, cellSize.y) * scale * toScreen));
    if (pixels >= 8 && pixels <= 2048)
        image->sprite = Engine::Sprite::FromTexture(Engine::Texture::Ring(pixels, TIP_RING_OUTER, TIP_RING_INNER), "tip_ring");
    _tipCircle = image;
    Engine::Routines::Start(this, GrowTipCircle(image));
}

Engine::Routine HighLightLayer::GrowTipCircle(Ref<Image> circle) {
    float elapsed = 0;
    while (elapsed < 0.15f) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::DeltaTime();
        if (!circle) co_return;
        circle->fillAmount = std::min(1.0f, elapsed / 0.15f);
    }
}

bool HighLightLayer::PulseTipCircle() {
    Image* ring = _tipCircle.Get();
    if (!ring) return false;
    Object* object = ring->GetObject();
    // From its resting size, even when a tap comes mid-pulse.
    const float rest = _look.thickness * TIP_RING_SCALE;
    Engine::Tweens::Kill(object);
    object->localScale = {rest, rest, 1};
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::Scale(object, rest * 1.25f, 0.12f))
        .Append(Engine::Tweens::Scale(object, rest, 0.18f))
        .SetTarget(object);
    return true;
}

void HighLightLayer::DestroyTipCircle() {
    if (_tipCircle) Object::Destroy(_tipCircle->GetObject());
    _tipCircle.Reset();
}

void HighLightLayer::SetTipCircleShown(bool shown) {
    if (_tipCircle) _tipCircle->GetObject()->SetActive(shown);
}

}  // namespace Game
