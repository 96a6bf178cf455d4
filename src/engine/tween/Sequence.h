#pragma once

#include "engine/tween/Tween.h"

namespace Engine {

// Tweens one after another (Append), together (Join, Insert), with pauses and
// callbacks. A tween added to a sequence is driven by it from then on.
class Sequence : public Tween {
public:
    Sequence();

    Sequence& Append(const Tween& tween);
    // Starts with the last appended or joined tween.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);
};

}  // namespace Engine
