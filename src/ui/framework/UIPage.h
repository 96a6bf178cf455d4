#pragma once

#include <list>
#include <memory>

#include "ui/framework/UIGroup.h"

namespace LumoUI {

// One full-screen layer: the group that covered the screen, then those laid over it.
class UIPage {
public:
    std::list<std::shared_ptr<UIGroup>> Groups;

    auto begin() { return Groups.begin(); }
    auto end() { return Groups.end(); }
    bool Empty() const { return Groups.empty(); }
    std::shared_ptr<UIGroup> Last() const { return Groups.empty() ? nullptr : Groups.back(); }
    void Remove(const std::shared_ptr<UIGroup>& group) { Groups.remove(group); }

    // Shows or hides every live instance of every group.
    void SetActive(bool active);
    void SendBeenCover();
    void SendDeCover();
};

}  // namespace LumoUI
