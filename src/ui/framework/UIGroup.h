#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "ui/framework/UIItem.h"

namespace LumoUI {

class UIStack;

// The templates opened together in one call (a dimming block and its dialog),
// one item each, in order, optionally under a full-screen "Group" object.
class UIGroup {
public:
    // Spawns every template (they get OnUISpawned, not yet OnUIShow) and tells
    // the stack through OnUIGroupCreated. Templates that cannot be instanced are left out.
    UIGroup(UIStack& stack, const std::vector<UITemplate>& templates);
    UIGroup(const UIGroup&) = delete;
    UIGroup& operator=(const UIGroup&) = delete;

    UIStack* Stack;
    Engine::Ref<Engine::Object> Container;  // none unless the stack's CreateGroupObject
    std::vector<UIItem> Items;

    auto begin() { return Items.begin(); }
    auto end() { return Items.end(); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }
    size_t size() const { return Items.size(); }
    UIItem& operator[](size_t i) { return Items[i]; }

    // Every instance back to the pool (destroyed or parked), then the container goes.
    void Despawn(bool destroy);
    // Instances every item's template afresh under the container.
    void Spawn();
    // Shows or hides every live instance.
    void SetActive(bool active);
    // A dialog with another dialog laid over it is not drawn meanwhile (its ribbon and close
    // button would read as the other's); it stays open and running, and comes back as it was.
    void Veil(bool veiled);
    bool IsVeiled() const { return _veiled; }

    void SendEnterStack(const UIArgs& args);
    void SendLeaveStack();
    void SendBeenOverlay();
    void SendDeOverlay();
    void SendBeenCover();
    void SendDeCover();

private:
    void MakeContainer();
    bool _veiled = false;
    std::vector<float> _alphaBeforeVeil;  // each item's group alpha, in order
    template <class F>
    void Each(F&& f);
};

}  // namespace LumoUI
