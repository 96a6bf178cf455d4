#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace Engine {

class Component;
class World;

struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// The scheduler of routines. Install adds its frame system to a world; every
// frame each routine whose wait is over goes on, in the order they were started.
class Routines {
public:
    static void Install(World& world);
    // Forgets a world that is going away, so a new one at the same address installs again.
    static void Uninstall(World& world);

    // Runs the routine at once until its first wait. The owner must be active.
    static RoutineId Start(Component* owner, Routine routine);
    static void Stop(RoutineId id);
    static void StopAll(const Component* owner);
    static bool IsRunning(RoutineId id);
    static size_t Count();

    // One scheduler step; Install calls it once a frame.
    static void Tick();
    // Drops every routine (world teardown, tests).
    static void Clear();
};

}  // namespace Engine
