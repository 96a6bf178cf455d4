/*
 * Schedules the running tweens and builds those that animate objects and UI parts. A factory wraps
 * a getter, a setter and an end value in a core, or a jump in a core of its own, and Add puts it
 * on the running list. Install gives a world a system that calls Tick, which advances the cores
 * and then drops the killed and nested ones. Both lists belong to the current context, so adding
 * and ticking must happen under the same one.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine {

namespace {

struct TweenState {
    std::vector<std::shared_ptr<TweenCore>> running;
    std::vector<std::uint64_t> installed;  // world ids: a new world may reuse a dead one's address
};

std::vector<std::shared_ptr<TweenCore>>& Running() { return Context::Current().Get<TweenState>().running; }

std::vector<std::uint64_t>& Installed() { return Context::Current().Get<TweenState>().installed; }

template <class T>
T Lerp(const T& a, const T& b, float t) {
    // A float has no Lerp member, so it is blended by hand; the other value types bring their own.
    if constexpr (std::is_same_v<T, float>)
        return a + (b - a) * t;
    else
        return T::Lerp(a, b, t);
}

template <class T>
class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end)
        : _get(std::move(get)), _set(std::move(set)), _end(end) {}

    // Read at the start of play rather than when built, so a delayed tween sets out from whatever
    // the value is by then.
    void Begin() override { _start = _get(); }

protected:
    void Apply(float e) override { _set(Lerp(_start, _end, e)); }

private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _start{};
    T _end;
};

// Straight from start to end, plus `jumps` arcs of `height` on the way.
class JumpTween : public TweenCore {
public:
    // Zero or negative jumps still make one arc.
    JumpTween(Object* object, Vector2 end, float height, int jumps)
        : _object(object), _end(end), _height(height), _jumps(std::max(1, jumps)) {}

    void Begin() override { _start = _object->Position(); }

protected:
    void Apply(float e) override {
        Vector2 p = Vector2::Lerp(_start, _end, e);
        // The fraction is the place within the current arc, and 4 * phase * (1 - phase) peaks at 1
        // halfway. With 2 jumps, e = 0.25 gives phase 0.5 and the full height, while e = 0.5 gives
        // phase 0, back on the line.
        float phase = std::fmod(e * static_cast<float>(_jumps), 1.0f);
        // An ease that overshoots 1 would otherwise begin another arc past the end.
        if (e >= 1) phase = 0;
        p.y += _height * 4 * phase * (1 - phase);
        _object->SetPosition(p);
    }

private:
    Object* _object;
    Vector2 _start, _end;
    float _height;
    int _jumps;
};

template <class T>
Tween Make(std::function<T()> get, std::function<void(T)> set, T end, float duration, const Trackable* target) {
    auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end);
    core->duration = duration;
    Tween tween = Tweens::Add(core);
    // Without a target the tween runs until it ends or is killed through its handle or KillAll;
    // Kill by target cannot find it.
    tween.SetTarget(target);
    return tween;
}

}  // namespace

void Tweens::Install(World& world) {
    auto& worlds = Installed();
    // A second system for the same world would tick the tweens twice and run them at double speed.
    if (std::find(worlds.begin(), worlds.end(), world.Id()) != worlds.end()) return;
    worlds.push_back(world.Id());
    world.AddSystem(200, [] { Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

// Forgets only the id and leaves the system in the world, so this belongs at the end of the
// world's life.
void Tweens::Uninstall(World& world) { std::erase(Installed(), world.Id()); }

Tween Tweens::Add(std::shared_ptr<TweenCore> core) {
    // List and handle share the core, so a tween plays on when the caller drops the handle.
    Running().push_back(core);
    return Tween(std::move(core));
}

void Tweens::Tick(float scaledDelta, float unscaledDelta) {
    // The copy also keeps each core alive through its own callbacks, and a tween added during the
    // pass first advances on the next tick.
    auto snapshot = Running();  // callbacks start and kill tweens
    for (auto& core : snapshot)
        if (!core->nested) core->Advance(scaledDelta, unscaledDelta);
    std::erase_if(Running(), [](auto& core) { return core->killed || core->nested; });
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                 const Trackable* target) {
    return Make<float>(std::move(get), std::move(set), end, duration, target);
}

Tween Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration,
                 const Trackable* target) {
    return Make<Vector2>(std::move(get), std::move(set), end, duration, target);
}

Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration,
                 const Trackable* target) {
    return Make<Vector3>(std::move(get), std::move(set), end, duration, target);
}

Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration,
                 const Trackable* target) {
    return Make<Color>(std::move(get), std::move(set), end, duration, target);
}

Sequence Tweens::NewSequence() { return Sequence(); }

// The lambdas hold a bare pointer, so passing the object as target matters: once it is destroyed,
// Advance kills the core before either lambda runs.
Tween Tweens::Move(Object* o, Vector2 world, float duration) {
    return To([o] { return o->Position(); }, [o](Vector2 v) { o->SetPosition(v); }, world, duration, o);
}

Tween Tweens::AnchorPos(Object* o, Vector2 anchored, float duration) {
    return To([o] { return o->anchoredPosition; }, [o](Vector2 v) { o->anchoredPosition = v; }, anchored, duration, o);
}

Tween Tweens::Jump(Object* o, Vector2 world, float height, int jumps, float duration) {
    auto core = std::make_shared<JumpTween>(o, world, height, jumps);
    core->duration = duration;
    return Add(core).SetTarget(o);
}

Tween Tweens::Scale(Object* o, Vector3 scale, float duration) {
    return To([o] { return o->localScale; }, [o](Vector3 v) { o->localScale = v; }, scale, duration, o);
}

// A plain number blend that does not seek the shorter way round: from 350 to 10 it turns back
// through 340 degrees.
Tween Tweens::Rotate(Object* o, float degrees, float duration) {
    return To([o] { return o->localRotation; }, [o](float v) { o->localRotation = v; }, degrees, duration, o);
}

Tween Tweens::Size(Object* o, Vector2 sizeDelta, float duration) {
    return To([o] { return o->sizeDelta; }, [o](Vector2 v) { o->sizeDelta = v; }, sizeDelta, duration, o);
}

Tween Tweens::ColorTo(Graphic* g, Color color, float duration) {
    return To([g] { return g->color; }, [g](Color c) { g->color = c; }, color, duration, g);
}

Tween Tweens::Fade(Graphic* g, float alpha, float duration) {
    return To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration, g);
}

Tween Tweens::Fade(CanvasGroup* group, float alpha, float duration) {
    return To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration, group);
}

// The setter clamps because an overshooting ease would push the amount out of range.
Tween Tweens::Fill(Image* image, float amount, float duration) {
    return To([image] { return image->fillAmount; },
              [image](float a) { image->fillAmount = std::clamp(a, 0.0f, 1.0f); }, amount, duration, image);
}

// Nested tweens are left to their sequence. A null target matches nothing, since hasTarget is set
// only along with a real one.
int Tweens::Kill(const Trackable* target, bool complete) {
    int killed = 0;
    // Callbacks run by Kill may add tweens to the list, which would upset a loop over it.
    auto snapshot = Running();
    for (auto& core : snapshot)
        if (!core->nested && !core->killed && core->hasTarget && core->target == target) {
            core->Kill(complete);
            ++killed;
        }
    return killed;
}

void Tweens::KillAll(bool complete) {
    auto snapshot = Running();
    for (auto& core : snapshot)
        if (!core->nested) core->Kill(complete);
    // Tweens that callbacks added during the kills are dropped here too, without callbacks of
    // their own.
    Running().clear();
}

// A killed core stays listed until the next Tick, so it has to be left out of the count.
int Tweens::Count() {
    return static_cast<int>(std::count_if(Running().begin(), Running().end(),
                                          [](auto& c) { return !c->nested && !c->killed; }));
}

}  // namespace Engine
