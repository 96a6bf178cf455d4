#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"

namespace Engine {
class Image;
class Object;
struct Sprite;
}  // namespace Engine

namespace Game {

// What the grid draws over its cells: the capsules of found words and of the selection, the glow
// that runs over a find, and the hint ring. It sits on the grid's highlight container, beneath
// the letters; the grid says where and in which colour, the layer only draws.
class HighLightLayer : public Engine::Component {
public:
    // A capsule's opacity over the letters, the selection's as well as a find's.
    static constexpr float CAPSULE_ALPHA = 0.8f;

    // The pictures and the capsule's thickness as a share of a cell, from the grid's template.
    struct Look {
        std::shared_ptr<Engine::Sprite> capsule;
        std::shared_ptr<Engine::Sprite> glow;
        std::shared_ptr<Engine::Sprite> ring;
        float thickness = 0.8f;
    };
    void SetLook(Look look) { _look = std::move(look); }
    void SetCellSize(float cellSize) { _cellSize = cellSize; }

    // A capsule centred at a position in the layer (from its top-left corner).
    Engine::Image* CreateHighLight(Engine::Vector2 position, Engine::Color color);
    // Stretches and turns a capsule to run from one cell position to another.
    void SetHighLight(Engine::Image* highLight, Engine::Vector2 startLetterPosition, Engine::Vector2 endLetterPosition);
    // A capsule from one cell position to another.
    Engine::Image* Draw(Engine::Vector2 startLetterPosition, Engine::Vector2 endLetterPosition, Engine::Color color);
    // The glow that runs over a found word's capsule.
    void BuildExtendCircle(Engine::Image* tmpHighLight);
    // Every capsule, in creation order.
    std::vector<Engine::Image*> HighLights() const;
    // Takes every capsule away at once.
    void Clear();

    // The hint ring around a cell, grown over 0.15 seconds; one at a time.
    void ShowTipCircle(Engine::Object* cell, Engine::Color color);
    Engine::Image* TipCircle() const { return _tipCircle.Get(); }
    // The ring swells and settles once, to answer a hint tap while it is up; false without one.
    bool PulseTipCircle();
    void DestroyTipCircle();
    // Hidden while the player selects.
    void SetTipCircleShown(bool shown);

private:
    Engine::Routine GrowTipCircle(Engine::Ref<Engine::Image> circle);

    Look _look;
    float _cellSize = 0;
    float _highLightScale = 1;
    Engine::Ref<Engine::Image> _tipCircle;
};

}  // namespace Game
