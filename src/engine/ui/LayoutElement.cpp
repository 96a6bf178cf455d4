/*
 * Binds the hints a layout group reads: the opt-out flag and two preferred sizes.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/templates/Fields.h"

namespace Engine {

void LayoutElement::Bind(Fields& f) {
    f("ignoreLayout", ignoreLayout);
    f("preferredWidth", preferredWidth);
    f("preferredHeight", preferredHeight);
}

}  // namespace Engine
