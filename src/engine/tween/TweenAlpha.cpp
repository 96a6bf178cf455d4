/*
 * Reads and writes an object's opacity for the component tween. Capture and write both try the
 * opacity group first and a graphic second, so they meet the same value; with neither, nothing is
 * written and `from` stays as it was.
 */
#include "engine/tween/TweenAlpha.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Overshooting eases would push opacity out of range.
void TweenAlpha::Apply(float eased) { Set(std::clamp(from + (to - from) * eased, 0.0f, 1.0f)); }

void TweenAlpha::Set(float alpha) {
    if (auto* group = GetComponent<CanvasGroup>())
        group->alpha = alpha;
    else if (auto* graphic = GetComponent<Graphic>())
        graphic->SetAlpha(alpha);
}

void TweenAlpha::FromCurrent() {
    if (auto* group = GetComponent<CanvasGroup>())
        from = group->alpha;
    else if (auto* graphic = GetComponent<Graphic>())
        from = graphic->color.a;
}

}  // namespace Engine
