/*
 * Replays its object's tweens on every show; the rewind comes first, so a tween that already ran
 * to its end plays again in full.
 */
#include "ui/widgets/TweenOnUIShow.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweener.h"

namespace UI {

void TweenOnUIShow::OnUIShow(const LumoUI::UIArgs& args) {
    LumoUI::UIBehaviour::OnUIShow(args);
    for (auto* tween : GetObject()->GetComponents<Engine::Tweener>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

}  // namespace UI
