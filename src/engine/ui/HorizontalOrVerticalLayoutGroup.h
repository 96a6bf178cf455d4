#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in one row or one column, in sibling order.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Control: the group sets the child's size (its preferred size, or its current one).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Expand: controlled children share the free space (along the axis) or fill it (across).
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;
    void Bind(Fields& f) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

}  // namespace Engine
