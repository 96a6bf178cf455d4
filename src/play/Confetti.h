#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace Engine {
class Image;
struct Sprite;
}  // namespace Engine

namespace Game {

// The completion panel's celebration: each time the object is shown, a burst of paper pieces
// flies up and out from the centre of `origin`, tumbles down under gravity and fades, on
// paths drawn afresh every time. Pieces are children of this object and go with their fade.
class Confetti : public Engine::Component {
public:
    Engine::Ref<Engine::Object> origin;  // the burst starts at this rectangle's centre
    std::vector<Engine::Color> colors{Engine::Color::White()};
    std::shared_ptr<Engine::Sprite> roundSprite;  // a disc; the other pieces are plain strips
    int pieceCount = 80;
    float lifetime = 2.2f;  // seconds, the longest a piece lives
    float gravity = 2600;   // design pixels per second squared

    void Bind(Engine::Fields& f) override;
    // A new burst in place of any still flying.
    void Burst();
    size_t Flying() const { return _pieces.size(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Piece {
        Engine::Ref<Engine::Image> image;
        Engine::Vector2 velocity;
        float spin = 0;     // degrees a second
        float flutter = 0;  // turns a second of the paper about its long side
        float age = 0, life = 1;
        float alpha = 1;
    };

    void Clear();

    std::mt19937 _random;
    std::vector<Piece> _pieces;
};

}  // namespace Game
