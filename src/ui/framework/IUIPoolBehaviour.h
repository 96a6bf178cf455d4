#pragma once

namespace LumoUI {

// Told when its instance is handed out by a pool and when it goes back.
class IUIPoolBehaviour {
public:
    virtual ~IUIPoolBehaviour() = default;
    virtual void OnUISpawned() = 0;
    virtual void OnUIDespawn() = 0;
};

}  // namespace LumoUI
