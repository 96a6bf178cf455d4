#include "ui/screens/DailyItem.h"

#include <string>

#include "engine/templates/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "infra/localization/LocalizedUtil.h"

namespace UI {

void DailyItem::Bind(Engine::Fields& f) {
    f("hasGet_obj", hasGet_obj);
    f("hasSelected_obj", hasSelected_obj);
    f("x2_lbl", x2_lbl);
    f("headlbl", headlbl);
    f("animImage", animImage);
}

void DailyItem::SetDay(int day, std::int32_t reward) {
    rewardDiamondNum = reward;
    if (auto* head = headlbl.Get()) head->text = LumoPlugin::Localization::LocalizedUtil::ToLocalized("Day", {day});
    if (auto* label = x2_lbl.Get()) label->text = "x" + std::to_string(reward);
}

void DailyItem::SetTaken(bool taken) {
    if (auto* mark = hasGet_obj.Get()) mark->SetActive(taken);
}

void DailyItem::SetSelected(bool selected) {
    if (auto* glow = hasSelected_obj.Get()) glow->SetActive(selected);
}

bool DailyItem::IsTaken() const { return hasGet_obj && hasGet_obj->ActiveSelf(); }

bool DailyItem::IsSelected() const { return hasSelected_obj && hasSelected_obj->ActiveSelf(); }

}  // namespace UI
