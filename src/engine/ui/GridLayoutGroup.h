#pragma once

#include <cstdint>

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Children in cells of one size, row by row from the top left; the block of
// cells sits inside the padding by the child alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint : std::int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::FixedColumnCount;
    int constraintCount = 1;

    void SetLayout() override;
    // Columns and rows the cells take for a number of children.
    void GridShape(int childCount, int& columns, int& rows) const;
    void Bind(Fields& f) override;
};

}  // namespace Engine
