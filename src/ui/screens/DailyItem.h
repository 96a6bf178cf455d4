#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace UI {

// One day of the sign-in calendar: its caption, its reward, the taken mark and the
// highlight of the day on offer.
class DailyItem : public Engine::Component {
public:
    std::int32_t rewardDiamondNum = 0;
    Engine::Ref<Engine::Object> hasGet_obj;       // taken mark
    Engine::Ref<Engine::Object> hasSelected_obj;  // the day on offer
    Engine::Ref<Engine::Text> x2_lbl;             // the reward, "x20"
    Engine::Ref<Engine::Text> headlbl;            // "Day 1"
    Engine::Ref<Engine::Image> animImage;         // the diamond picture

    // Day is 1 to 7.
    void SetDay(int day, std::int32_t reward);
    void SetTaken(bool taken);
    void SetSelected(bool selected);
    bool IsTaken() const;
    bool IsSelected() const;

    void Bind(Engine::Fields& f) override;
};

}  // namespace UI
