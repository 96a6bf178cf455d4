#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class ScrollRect;

// A scroll view over many items of one cell size that keeps only the visible
// cells alive: cells scrolled out are hidden and bound again to the items that
// scroll in. Scrolls vertically with constraintCount columns, or horizontally
// with constraintCount rows, as its scroll rect does.
class RecycleGridView : public Component {
public:
    // Makes one empty cell under the content; called only when no hidden cell is free.
    using CreateCell = std::function<Object*(Object* content)>;
    // Fills a cell with the item at an index.
    using BindCell = std::function<void(Object* cell, int index)>;

    Ref<ScrollRect> scrollRect;  // the one on this object when unset
    Vector2 cellSize{200, 200};
    Vector2 spacing;
    RectOffset padding;
    int constraintCount = 1;
    CreateCell createCell;
    BindCell bindCell;

    void SetItemCount(int count);
    int ItemCount() const { return _itemCount; }
    // Binds every visible cell again (the items changed in place).
    void Refresh();
    // Scrolls so that the item's line is at the start of the view.
    void ScrollToIndex(int index);
    // Places and binds cells for the current scroll position; runs every frame too.
    void UpdateCells();

    Object* GetCell(int index) const;  // the live cell of a visible item, or none
    int VisibleCellCount() const { return static_cast<int>(_live.size()); }
    int CreatedCellCount() const { return _created; }
    // Position of an item's cell, top-left corner from the content's top-left corner, y down.
    Vector2 CellOffset(int index) const;

    void Bind(Fields& f) override;

protected:
    void Update() override { UpdateCells(); }

private:
    ScrollRect* Scroll() const;
    bool Vertical() const;
    int Lines() const;
    void SizeContent(Object* content) const;
    // The content's scroll offset (content units) that shows the last line at the view's end.
    float EndPosition() const;
    void Place(Object* cell, int index) const;

    int _itemCount = 0;
    int _created = 0;
    std::map<int, Ref<Object>> _live;
    std::vector<Ref<Object>> _spare;
};

}  // namespace Engine
