#include "ui/widgets/DiamondNum.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/templates/Fields.h"
#include "engine/ui/Text.h"
#include "game/StaticData.h"

namespace UI {

DiamondNum* DiamondNum::Ins() {
    std::erase_if(Shown(), [](const Engine::Ref<DiamondNum>& r) { return !r; });
    return Shown().empty() ? nullptr : Shown().back().Get();
}

void DiamondNum::Bind(Engine::Fields& f) {
    f("DiamondNumLbl", DiamondNumLbl);
    f("animTargetPos", animTargetPos);
    f("maxDelta", maxDelta);
}

void DiamondNum::OnEnable() {
    currentDiamondNum = Game::StaticData::DiamondNum();
    Show();
    std::erase_if(Shown(), [this](const Engine::Ref<DiamondNum>& r) { return !r || r.Get() == this; });
    Shown().emplace_back(this);
}

void DiamondNum::OnDisable() {
    std::erase_if(Shown(), [this](const Engine::Ref<DiamondNum>& r) { return !r || r.Get() == this; });
}

void DiamondNum::UpdateNumber(int delta) {
    maxDelta = std::abs(delta);
    enableLerp = true;
}

Engine::Vector2 DiamondNum::AnimTargetPosition() const {
    Engine::Object* target = animTargetPos ? animTargetPos.Get() : GetObject();
    return target->Position();
}

void DiamondNum::Update() {
    if (!enableLerp) return;
    std::int32_t balance = Game::StaticData::DiamondNum();
    // A step below one would never arrive.
    std::int32_t step = std::max<std::int32_t>(1, maxDelta);
    std::int64_t diff = static_cast<std::int64_t>(balance) - currentDiamondNum;
    currentDiamondNum += static_cast<std::int32_t>(std::clamp<std::int64_t>(diff, -step, step));
    Show();
    if (currentDiamondNum == balance) enableLerp = false;
}

void DiamondNum::Show() {
    if (auto* label = DiamondNumLbl.Get()) label->text = std::to_string(currentDiamondNum);
}

}  // namespace UI
