#include "play/PlayAreaCentring.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"

namespace Game {

void PlayAreaCentring::Bind(Engine::Fields& f) {
    f("lowered", lowered);
    f("raised", raised);
    f("designHeight", designHeight);
}

void PlayAreaCentring::Awake() {
    for (auto& part : lowered) _loweredFrom.push_back(part ? part->anchoredPosition.y : 0);
    for (auto& part : raised) _raisedFrom.push_back(part ? part->anchoredPosition.y : 0);
}

// Polled: the screen's height changes with the window, and the canvas sizes itself mid-frame.
void PlayAreaCentring::Update() {
    float spare = std::max(0.0f, GetObject()->RectSize().y - designHeight);
    if (spare != _spare) Place(spare);
}

void PlayAreaCentring::Place(float spare) {
    _spare = spare;
    for (size_t i = 0; i < lowered.size(); ++i)
        if (Engine::Object* part = lowered[i].Get()) part->anchoredPosition.y = _loweredFrom[i] - spare / 2;
    for (size_t i = 0; i < raised.size(); ++i)
        if (Engine::Object* part = raised[i].Get()) part->anchoredPosition.y = _raisedFrom[i] + spare / 2;
}

}  // namespace Game
