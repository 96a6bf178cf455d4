#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace GameClient {

// The desktop's house advert on a card or the banner: it offers the mode of the game the
// player is not in, so that a player in classic mode is not told about classic mode.
class HouseAdvert : public Engine::Component {
public:
    enum class House { Classic, Levels };

    std::vector<Engine::Ref<Engine::Object>> classic;  // shown for the classic-mode advert
    std::vector<Engine::Ref<Engine::Object>> levels;   // shown for the level-mode advert

    void Pick(House house);
    House Picked() const { return _picked; }

    void Bind(Engine::Fields& f) override;

private:
    House _picked = House::Classic;
};

}  // namespace GameClient
