#include "ui/framework/UIPage.h"

#include <vector>

namespace LumoUI {

namespace {

// A hook may open or close groups; walk the groups as they were.
template <class F>
void EachGroup(const std::list<std::shared_ptr<UIGroup>>& groups, F&& f) {
    std::vector<std::shared_ptr<UIGroup>> snapshot(groups.begin(), groups.end());
    for (auto& group : snapshot) f(*group);
}

}  // namespace

void UIPage::SetActive(bool active) {
    EachGroup(Groups, [active](UIGroup& g) { g.SetActive(active); });
}
void UIPage::SendBeenCover() {
    EachGroup(Groups, [](UIGroup& g) { g.SendBeenCover(); });
}
void UIPage::SendDeCover() {
    EachGroup(Groups, [](UIGroup& g) { g.SendDeCover(); });
}

}  // namespace LumoUI
