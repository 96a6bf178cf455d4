#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunValue.h"

namespace Engine {
class Text;
}

namespace UI {

// An on-screen diamond count that rolls towards the balance a few per frame
// instead of jumping. Flying diamonds head for Ins(), the counter shown last.
class DiamondNum : public Engine::Component {
public:
    // The counter activated most recently that is still shown; when it goes, the
    // one shown before it takes over, so flights never aim at a closed dialog.
    static DiamondNum* Ins();

    Engine::Ref<Engine::Text> DiamondNumLbl;
    std::int32_t currentDiamondNum = 0;
    bool enableLerp = false;
    Engine::Ref<Engine::Object> animTargetPos;  // its own object when unset
    std::int32_t maxDelta = 2;                  // per frame, not per second

    // Starts rolling with at most delta per frame.
    void UpdateNumber(int delta);
    // Where flying diamonds end, in world space.
    Engine::Vector2 AnimTargetPosition() const;

    void Bind(Engine::Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show();

    static std::vector<Engine::Ref<DiamondNum>>& Shown() {
        return Engine::RunValue<DiamondNum, std::vector<Engine::Ref<DiamondNum>>>::Get();
    }
};

}  // namespace UI
