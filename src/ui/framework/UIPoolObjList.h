#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/templates/Template.h"

namespace LumoUI {

using UITemplate = std::shared_ptr<Engine::Template>;

// The instances of one template: those handed out, and those parked for reuse.
class UIPoolObjList {
public:
    // A parked instance first (oldest first), else a new one under parent.
    // Null, with a log line, when the template cannot be instanced.
    Engine::Object* Spawn(const UITemplate& tpl, Engine::Object* parent);
    // Takes the instance off the handed-out list and, unless destroy, parks it.
    // False when it was not handed out from this list.
    bool Despawn(Engine::Object* instance, bool destroy);
    void Clean(bool destroy);

    size_t SpawnedCount() const { return _spawned.size(); }
    size_t DespawnedCount() const { return _despawned.size(); }

private:
    std::vector<Engine::Ref<Engine::Object>> _spawned;
    std::deque<Engine::Ref<Engine::Object>> _despawned;
};

}  // namespace LumoUI
