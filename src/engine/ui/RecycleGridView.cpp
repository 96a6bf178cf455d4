#include "engine/ui/RecycleGridView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/templates/Fields.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

ScrollRect* RecycleGridView::Scroll() const {
    if (auto* s = scrollRect.Get()) return s;
    return GetObject()->GetComponent<ScrollRect>();
}

bool RecycleGridView::Vertical() const {
    ScrollRect* s = Scroll();
    return !s || s->vertical || !s->horizontal;
}

int RecycleGridView::Lines() const {
    int per = std::max(constraintCount, 1);
    return (_itemCount + per - 1) / per;
}

Vector2 RecycleGridView::CellOffset(int index) const {
    int per = std::max(constraintCount, 1);
    int line = index / per, slot = index % per;
    Vector2 step = cellSize + spacing;
    ScrollRect* s = Scroll();
    Object* content = s ? s->content.Get() : nullptr;
    Vector2 size = content ? content->RectSize() : Vector2{};
    // The block of cells is centred across the scrolling direction.
    if (Vertical()) {
        float block = per * cellSize.x + (per - 1) * spacing.x;
        float inner = size.x - padding.left - padding.right;
        float left = padding.left + std::max(0.0f, inner - block) * 0.5f;
        return {left + slot * step.x, padding.top + line * step.y};
    }
    float block = per * cellSize.y + (per - 1) * spacing.y;
    float inner = size.y - padding.top - padding.bottom;
    float top = padding.top + std::max(0.0f, inner - block) * 0.5f;
    return {padding.left + line * step.x, top + slot * step.y};
}

void RecycleGridView::SizeContent(Object* content) const {
    int lines = Lines();
    if (Vertical()) {
        float height = padding.top + padding.bottom + lines * cellSize.y + std::max(lines - 1, 0) * spacing.y;
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, height};
    } else {
        float width = padding.left + padding.right + lines * cellSize.x + std::max(lines - 1, 0) * spacing.x;
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {width, 0};
    }
}

void RecycleGridView::Place(Object* cell, int index) const {
    Vector2 topLeft = CellOffset(index);
    cell->anchorMin = cell->anchorMax = {0, 1};
    cell->sizeDelta = cellSize;
    cell->anchoredPosition = {topLeft.x + cellSize.x * cell->pivot.x, -(topLeft.y + cellSize.y * (1 - cell->pivot.y))};
}

void RecycleGridView::SetItemCount(int count) {
    _itemCount = std::max(count, 0);
    if (ScrollRect* s = Scroll(); s && s->content) {
        SizeContent(s->content.Get());
        // A shorter list must not leave the view scrolled past its new end.
        float end = EndPosition();
        Vector2& at = s->content->anchoredPosition;
        if (Vertical() && at.y > end) at.y = end;
        if (!Vertical() && -at.x > end) at.x = -end;
    }
    Refresh();
}

float RecycleGridView::EndPosition() const {
    ScrollRect* s = Scroll();
    if (!s || !s->content || !s->Viewport()) return 0;
    Vector2 view = s->Viewport()->RectSize(), size = s->content->RectSize();
    return Vertical() ? std::max(0.0f, size.y - view.y) : std::max(0.0f, size.x - view.x);
}

void RecycleGridView::Refresh() {
    // Hide everything and bind afresh: the items behind the indices may have changed.
    for (auto& [index, ref] : _live)
        if (Object* cell = ref.Get()) {
            cell->SetActive(false);
            _spare.push_back(ref);
        }
    _live.clear();
    UpdateCells();
}

void RecycleGridView::ScrollToIndex(int index) {
    ScrollRect* s = Scroll();
    if (!s || !s->content || _itemCount == 0) return;
    index = std::clamp(index, 0, _itemCount - 1);
    Object* content = s->content.Get();
    SizeContent(content);
    Vector2 offset = CellOffset(index);
    // No further than the end: the last line may not reach the top of the view.
    if (Vertical())
        content->anchoredPosition.y = std::clamp(offset.y - padding.top, 0.0f, EndPosition());
    else
        content->anchoredPosition.x = -std::clamp(offset.x - padding.left, 0.0f, EndPosition());
    s->StopMovement();
    UpdateCells();
}

Object* RecycleGridView::GetCell(int index) const {
    auto it = _live.find(index);
    return it == _live.end() ? nullptr : it->second.Get();
}

void RecycleGridView::UpdateCells() {
    ScrollRect* s = Scroll();
    if (!s || !s->content || !s->Viewport()) return;
    Object* content = s->content.Get();
    SizeContent(content);

    // How far the content's leading edge has moved past the view's, in content units.
    Rect view = s->ViewBounds();
    Rect bounds = s->ContentBounds();
    Vector2 contentSize = content->RectSize();
    float scale = Vertical() ? (contentSize.y > 0 ? bounds.height / contentSize.y : 1)
                             : (contentSize.x > 0 ? bounds.width / contentSize.x : 1);
    if (!(scale > 1e-6f)) return;
    float scrolled = Vertical() ? (bounds.y + bounds.height - (view.y + view.height)) / scale : (view.x - bounds.x) / scale;
    float viewLength = (Vertical() ? view.height : view.width) / scale;
    float step = Vertical() ? cellSize.y + spacing.y : cellSize.x + spacing.x;
    float lead = Vertical() ? padding.top : padding.left;
    int lines = Lines();
    int first = 0, last = -1;
    if (lines > 0 && step > 0) {
        first = std::clamp(static_cast<int>(std::floor((scrolled - lead) / step)), 0, lines - 1);
        last = std::clamp(static_cast<int>(std::floor((scrolled + viewLength - lead) / step)), 0, lines - 1);
    }
    int per = std::max(constraintCount, 1);
    int firstIndex = first * per;
    int lastIndex = std::min(_itemCount - 1, (last + 1) * per - 1);

    for (auto it = _live.begin(); it != _live.end();) {
        Object* cell = it->second.Get();
        if (cell && it->first >= firstIndex && it->first <= lastIndex) {
            // A resized view moves the block of cells: the ones kept move with it.
            Place(cell, it->first);
            ++it;
            continue;
        }
        if (cell) {
            cell->SetActive(false);
            _spare.push_back(it->second);
        }
        it = _live.erase(it);
    }
    for (int index = firstIndex; index <= lastIndex; ++index) {
        if (_live.count(index)) continue;
        Object* cell = nullptr;
        while (!cell && !_spare.empty()) {
            cell = _spare.back().Get();
            _spare.pop_back();
        }
        if (!cell) {
            if (!createCell) {
                Log::Error("RecycleGridView: no createCell on " + GetObject()->Name());
                return;
            }
            cell = createCell(content);
            if (!cell) return;
            if (cell->Parent() != content) cell->SetParent(content);
            ++_created;
        }
        cell->SetActive(true);
        Place(cell, index);
        _live[index] = cell;
        if (bindCell) bindCell(cell, index);
    }
}

void RecycleGridView::Bind(Fields& f) {
    f("scrollRect", scrollRect);
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("constraintCount", constraintCount);
    float p[4] = {padding.left, padding.right, padding.top, padding.bottom};
    std::vector<float> values;
    f("padding", values);  // [left, right, top, bottom], as layout groups take it
    for (size_t i = 0; i < values.size() && i < 4; ++i) p[i] = values[i];
    padding = {p[0], p[1], p[2], p[3]};
}

}  // namespace Engine
