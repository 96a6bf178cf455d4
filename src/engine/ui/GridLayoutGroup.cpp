/*
 * Places children in equal cells. SetLayout gathers the participating children, asks GridShape for
 * columns and rows, aligns the whole block inside the padding, then hands each cell to PlaceChild.
 * A flexible grid derives its columns from the object's current width, so that width must be
 * settled before the layout runs.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/templates/Fields.h"

namespace Engine {

void GridLayoutGroup::GridShape(int childCount, int& columns, int& rows) const {
    int count = std::max(childCount, 0);
    // At least one, so the divisions below never divide by zero.
    int fixed = std::max(constraintCount, 1);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            // Division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
            rows = (count + columns - 1) / columns;
            break;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = (count + rows - 1) / rows;
            break;
        case Constraint::Flexible: {
            float inner = GetObject()->RectSize().x - padding.left - padding.right;
            float step = cellSize.x + spacing.x;
            // The last cell has no gap after it, hence the added spacing: 320 inside, cells of 100
            // and gaps of 10 give 330 / 110 = 3 columns.
            columns = step > 0 ? std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step))) : 1;
            rows = (count + columns - 1) / columns;
            break;
        }
    }
    // The block is only as wide as the children that fill its first row.
    if (constraint != Constraint::FixedRowCount) columns = std::min(columns, std::max(count, 1));
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    if (children.empty()) return;
    int columns = 1, rows = 1;
    GridShape(static_cast<int>(children.size()), columns, rows);
    Vector2 block{columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    Vector2 size = GetObject()->RectSize();
    Vector2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    Vector2 align = AnchorFraction(childAlignment);
    Vector2 start{padding.left + (inner.x - block.x) * align.x, padding.top + (inner.y - block.y) * (1 - align.y)};
    // A fixed row count fills column by column: with 2 rows, index 3 lands in column 1, row 1.
    bool byRows = constraint != Constraint::FixedRowCount;
    for (size_t i = 0; i < children.size(); ++i) {
        int index = static_cast<int>(i);
        int column = byRows ? index % columns : index / rows;
        int row = byRows ? index / columns : index % rows;
        Vector2 topLeft{start.x + column * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)};
        PlaceChild(children[i], topLeft, cellSize);
    }
}

void GridLayoutGroup::Bind(Fields& f) {
    LayoutGroup::Bind(f);
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("constraint", constraint);
    f("constraintCount", constraintCount);
}

}  // namespace Engine
