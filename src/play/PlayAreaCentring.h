#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Game {

// Keeps the play area in the middle of a screen taller than the design: the height beyond
// designHeight is shared out above and below, the parts anchored to the top move down by half
// of it and those anchored to the bottom move up by half, so the grid and its word list stay
// together between the bars instead of leaving a gap between them.
class PlayAreaCentring : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Object>> lowered;  // anchored to the top
    std::vector<Engine::Ref<Engine::Object>> raised;   // anchored to the bottom
    float designHeight = 1920;

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Place(float spare);

    std::vector<float> _loweredFrom, _raisedFrom;  // the template's heights
    float _spare = -1;
};

}  // namespace Game
