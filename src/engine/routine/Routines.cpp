#include "engine/routine/Routines.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

struct Task {
    RoutineId id;
    Ref<Component> owner;
    Routine routine;
    int startFrame;
    bool stopped = false;
};

struct SchedulerState {
    std::vector<std::unique_ptr<Task>> tasks;
    std::uint64_t nextId = 1;
    std::vector<std::uint64_t> installed;  // world ids
};

SchedulerState& State() { return Context::Current().Get<SchedulerState>(); }

Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

bool IsAwake(const Routine::Wake& wake) {
    switch (wake.kind) {
        case Routine::Wake::Kind::Now:
        case Routine::Wake::Kind::NextFrame: return true;
        case Routine::Wake::Kind::Scaled: return Time::TimeSinceStart() >= wake.at - 1e-6;
        case Routine::Wake::Kind::Realtime: return Time::RealtimeSinceStartup() >= wake.at - 1e-6;
        case Routine::Wake::Kind::Until: return !wake.until || wake.until();
    }
    return true;
}

bool OwnerAlive(const Task& task) {
    Component* owner = task.owner.Get();
    return owner && owner->GetObject() && owner->GetObject()->ActiveInHierarchy() && !owner->GetObject()->IsDestroying();
}

// Resumes the innermost waiting frame; a finished child hands control back to its parent at once.
void Step(Task& task) {
    Routine::Handle top = task.routine.GetHandle();
    while (!top.done()) {
        Routine::Handle h = Innermost(top);
        if (h.promise().child) h.promise().child = {};  // the child it waited on is done
        if (!IsAwake(h.promise().wake)) return;
        h.promise().wake = {};
        h.resume();
        if (!h.done()) return;
        if (h == top) return;
        // h finished: its parent goes on in the same frame.
    }
}

}  // namespace

void Routines::Install(World& world) {
    auto& state = State();
    if (std::find(state.installed.begin(), state.installed.end(), world.Id()) != state.installed.end()) return;
    state.installed.push_back(world.Id());
    world.AddSystem(100, [] { Tick(); });
}

void Routines::Uninstall(World& world) { std::erase(State().installed, world.Id()); }

RoutineId Routines::Start(Component* owner, Routine routine) {
    if (!owner || routine.Done()) return {};
    auto& state = State();
    auto task = std::make_unique<Task>(Task{{state.nextId++}, owner, std::move(routine), Time::FrameCount()});
    Task& ref = *task;
    state.tasks.push_back(std::move(task));
    RoutineId id = ref.id;
    // Runs until its first wait, like a call.
    Routine::Handle h = ref.routine.GetHandle();
    h.resume();
    return id;
}

void Routines::Stop(RoutineId id) {
    for (auto& task : State().tasks)
        if (task->id == id) task->stopped = true;
}

void Routines::StopAll(const Component* owner) {
    for (auto& task : State().tasks)
        if (task->owner.Get() == owner) task->stopped = true;
}

bool Routines::IsRunning(RoutineId id) {
    for (auto& task : State().tasks)
        if (task->id == id) return !task->stopped && !task->routine.Done();
    return false;
}

size_t Routines::Count() {
    size_t n = 0;
    for (auto& task : State().tasks) n += !task->stopped && !task->routine.Done();
    return n;
}

void Routines::Tick() {
    auto& state = State();
    // Routines started during this tick already ran to their first wait.
    size_t count = state.tasks.size();
    int frame = Time::FrameCount();
    for (size_t i = 0; i < count && i < state.tasks.size(); ++i) {
        Task* task = state.tasks[i].get();
        if (task->stopped || task->routine.Done()) continue;
        if (!OwnerAlive(*task)) {
            task->stopped = true;
            continue;
        }
        if (task->startFrame == frame) continue;
        Step(*task);
    }
    std::erase_if(state.tasks, [](auto& t) { return t->stopped || t->routine.Done(); });
}

void Routines::Clear() { State().tasks.clear(); }

}  // namespace Engine
