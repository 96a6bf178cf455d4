#include "play/Confetti.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/core/RunRandom.h"
#include "engine/templates/Fields.h"
#include "engine/time/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Game {

using Engine::Object;
using Engine::Vector2;

namespace {

// The last part of a piece's life in which it fades out.
constexpr float FADE_SHARE = 0.4f;
// Air slows the pieces: the share of their speed kept after a second.
constexpr float DRAG_PER_SECOND = 0.35f;

}  // namespace

void Confetti::Bind(Engine::Fields& f) {
    f("origin", origin);
    f("colors", colors);
    f("roundSprite", roundSprite);
    f("pieceCount", pieceCount);
    f("lifetime", lifetime);
    f("gravity", gravity);
}

void Confetti::Awake() {
    _random.seed(static_cast<std::mt19937::result_type>(Engine::RunRandom::Next()));
    if (colors.empty()) colors.push_back(Engine::Color::White());
}

void Confetti::OnEnable() { Burst(); }

void Confetti::OnDisable() { Clear(); }

void Confetti::Clear() {
    for (auto& piece : _pieces)
        if (Engine::Image* image = piece.image.Get()) Object::Destroy(image->GetObject());
    _pieces.clear();
}

void Confetti::Burst() {
    Clear();
    Object* self = GetObject();
    Vector2 from{};
    if (Object* o = origin.Get()) {
        Vector2 corners[4];
        o->GetWorldCorners(corners);
        from = self->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    }
    auto uniform = [this](float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); };
    for (int i = 0; i < pieceCount; ++i) {
        Object* object = Object::Create("Piece", self);
        auto* image = object->AddComponent<Engine::Image>();
        image->raycastTarget = false;
        image->color = colors[std::uniform_int_distribution<size_t>(0, colors.size() - 1)(_random)];
        bool round = roundSprite && uniform(0, 1) < 0.3f;
        if (round) {
            image->sprite = roundSprite;
            float d = uniform(14, 20);
            object->SetSize({d, d});
        } else {
            object->SetSize({uniform(16, 30), uniform(9, 14)});
        }
        object->anchoredPosition = from;
        object->localRotation = uniform(0, 360);
        // Up and outwards, a few straight up, none aimed at the floor.
        float angle = uniform(20, 160) * std::numbers::pi_v<float> / 180;
        float speed = uniform(700, 1800);
        _pieces.push_back({image, {std::cos(angle) * speed, std::sin(angle) * speed}, uniform(-540, 540),
                           round ? 0 : uniform(0.8f, 2.5f), 0, uniform(0.6f, 1) * lifetime, image->color.a});
    }
}

void Confetti::Update() {
    const float dt = Engine::Time::DeltaTime();
    if (dt <= 0 || _pieces.empty()) return;
    const float drag = std::pow(DRAG_PER_SECOND, dt);
    for (auto& piece : _pieces) {
        Engine::Image* image = piece.image.Get();
        if (!image) continue;
        piece.age += dt;
        piece.velocity = piece.velocity * drag + Vector2{0, -gravity * dt};
        Object* object = image->GetObject();
        object->anchoredPosition = object->anchoredPosition + piece.velocity * dt;
        object->localRotation += piece.spin * dt;
        if (piece.flutter > 0) object->localScale.y = std::cos(piece.age * piece.flutter * 2 * std::numbers::pi_v<float>);
        float left = (piece.life - piece.age) / (piece.life * FADE_SHARE);
        image->color.a = piece.alpha * std::clamp(left, 0.0f, 1.0f);
        if (piece.age >= piece.life) Object::Destroy(object);
    }
    std::erase_if(_pieces, [](const Piece& p) { return !p.image || p.age >= p.life; });
}

}  // namespace Game
