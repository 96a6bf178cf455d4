/*
 * Switches between two lists of objects: Pick records the house, turns on the list that belongs to
 * it and turns the other off, skipping empty references.
 */
#include "services/ads/HouseAdvert.h"

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace GameClient {

void HouseAdvert::Bind(Engine::Fields& f) {
    f("classic", classic);
    f("levels", levels);
}

void HouseAdvert::Pick(House house) {
    _picked = house;
    for (auto& part : classic)
        if (Engine::Object* object = part.Get()) object->SetActive(house == House::Classic);
    for (auto& part : levels)
        if (Engine::Object* object = part.Get()) object->SetActive(house == House::Levels);
}

}  // namespace GameClient
