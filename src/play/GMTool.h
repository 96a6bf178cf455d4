#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Text;
class Toggle;
}  // namespace Engine

namespace Game {

class Grid;

// The hidden developer panel: level and diamonds by hand, and the next unfound word
// kept marked so boards finish fast. F1 or three fingers at once show and hide it.
// Release builds keep it switched off unless the "GM_TOOL" setting says "on".
class GMTool : public Engine::Component {
public:
    static constexpr const char* ENABLE_SETTING = "GM_TOOL";
    // Its label's prefix and its tips, in Chinese whatever the language (the SC face draws them).
    static constexpr const char* LEVEL_LABEL = "当前关卡";
    static constexpr const char* CLEARED = "关卡清空成功";
    static constexpr const char* CLEAR_ONLY_IN_HALL = "只能在大厅清空关卡";
    static constexpr const char* SET_ONLY_IN_HALL = "只能在大厅设置关卡";
    static constexpr const char* AT_FIRST = "已经最小关卡了";
    static constexpr const char* AT_LAST = "已经最大关卡了";
    static constexpr const char* LEVEL_SET = "关卡设置成功";

    Engine::Ref<Engine::Object> content;
    Engine::Ref<Engine::Text> currentLevel;
    Engine::Ref<Engine::Toggle> tipToggle;
    bool needReset = false;
    // The panel's buttons, each wired to its handler below.
    Engine::Ref<Engine::Button> addMoneyBtn, clearMoneyBtn, clearLevelBtn, rightBtn, leftBtn;

    // Whether this build offers the panel at all.
    static bool Allowed();
    // Exactly three touches, all put down this frame.
    static bool GestureDown();

    void ShowTip();
    void OnAddMoneyButtonClick();
    void OnClearMoneyClear();
    void OnClearLevelClick();
    void OnRightClicked();
    void OnLeftClicked();
    void SetLevel(std::int32_t level);

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Subscribe(Grid& grid);
    static void RollCounter();

    Engine::Ref<Grid> _subscribed;
};

}  // namespace Game
