#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

class World;
class Graphic;
class Image;
class CanvasGroup;

// The tween scheduler and the tweens of the object tree. Tweens start playing on
// the next update, capture their start value when they start, and die on their
// own when their target is destroyed.
class Tweens {
public:
    static void Install(World& world);
    // Forgets a world that is going away, so a new one at the same address installs again.
    static void Uninstall(World& world);
    static void Tick(float scaledDelta, float unscaledDelta);

    // A tween of any value through a getter and a setter. target: what Kill(target) finds.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                    const Trackable* target = nullptr);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration,
                    const Trackable* target = nullptr);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration,
                    const Trackable* target = nullptr);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration,
                    const Trackable* target = nullptr);
    static Sequence NewSequence();

    // Objects: world position, anchored position, a jump along arcs, scale, z rotation, size.
    static Tween Move(Object* object, Vector2 world, float duration);
    static Tween AnchorPos(Object* object, Vector2 anchored, float duration);
    static Tween Jump(Object* object, Vector2 world, float height, int jumps, float duration);
    static Tween Scale(Object* object, Vector3 scale, float duration);
    static Tween Scale(Object* object, float scale, float duration) { return Scale(object, {scale, scale, 1}, duration); }
    static Tween Rotate(Object* object, float degrees, float duration);
    static Tween Size(Object* object, Vector2 sizeDelta, float duration);

    // The UI: colour and alpha of an image or a text, alpha of an opacity group, an
    // image's fill amount. The component is the target: it dies with the component.
    static Tween ColorTo(Graphic* graphic, Color color, float duration);
    static Tween Fade(Graphic* graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup* group, float alpha, float duration);
    static Tween Fill(Image* image, float amount, float duration);

    // Kills the running tweens of a target; returns how many.
    static int Kill(const Trackable* target, bool complete = false);
    static void KillAll(bool complete = false);
    static int Count();
    // The core of a new tween goes to the scheduler; for tween kinds defined elsewhere.
    static Tween Add(std::shared_ptr<TweenCore> core);
};

}  // namespace Engine
