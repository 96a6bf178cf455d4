/*
 * Ties each of the group's settings to a named field and keeps no other state.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/templates/Fields.h"

namespace Engine {

void CanvasGroup::Bind(Fields& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace Engine
