/*
 * Binds the colour and raycast flag by name; tint is not bound.
 */
#include "engine/ui/Graphic.h"

#include "engine/templates/Fields.h"

namespace Engine {

void Graphic::Bind(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

}  // namespace Engine
