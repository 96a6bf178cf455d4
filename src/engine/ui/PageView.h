#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/CallbackList.h"

namespace Engine {

// Horizontal pages one view wide, side by side in the content (its active
// children, in order). A drag moves them; on release they snap to the nearest
// page, or to the next one after a flick. The position runs from 0 (first page)
// to 1 (last page) and is reported whenever it moves.
class PageView : public Component,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    Ref<Object> content;
    float snapDuration = 0.25f;  // seconds
    float flickSpeed = 600;      // view units per second that turn a short drag into a page change
    CallbackList<int> onPageChanged;
    CallbackList<float> onValueChanged;  // the normalised position

    int CurrentPage() const { return _page; }
    int PageCount() const;
    void SetPage(int page, bool animated = true);
    // Slides to a page in `seconds`, cancelling a slide under way.
    void ScrollToPage(int page, float seconds);
    // 0 on the first page, 1 on the last, in between while moving; 0 with a single page.
    float NormalizedPosition() const;
    bool IsMoving() const { return _snapping || _dragging; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void Bind(Fields& f) override;

protected:
    void Update() override;

private:
    float PageWidth() const;
    // Sizes and places the pages; the content's x says which one is shown.
    void LayoutPages() const;
    float TargetX(int page) const { return -static_cast<float>(page) * PageWidth(); }
    void MoveContent(float x);

    int _page = 0;
    bool _dragging = false;
    bool _snapping = false;
    float _snapFrom = 0;
    float _snapTime = 0;
    float _snapSeconds = 0;
    float _reported = -1;
    float _pointerStartX = 0;
    float _contentStartX = 0;
    double _dragStartTime = 0;
};

}  // namespace Engine
