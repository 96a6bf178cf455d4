#pragma once

#include "engine/core/Component.h"

namespace Engine {

// What a child tells the layout group that places it.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;  // negative: the child's current size
    float preferredHeight = -1;

    void Bind(Fields& f) override;
};

}  // namespace Engine
