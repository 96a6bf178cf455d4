/*
 * Moves a strip of pages by changing the content's x: 0 shows the first page, and each later page
 * lies one view width further left. SetPage goes through ScrollToPage, which stores the page and
 * either jumps or starts a slide that Update advances. A drag takes over from OnBeginDrag to
 * OnEndDrag, which picks a page and calls SetPage. Jumps, slides and drags all move through
 * MoveContent, so position callbacks come from there alone.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/templates/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {

// Starts fast and settles gently: t = 0.5 gives 1 - 0.125 = 0.875.
float EaseOutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

int PageView::PageCount() const {
    Object* c = content.Get();
    if (!c) return 0;
    int count = 0;
    for (size_t i = 0; i < c->ChildCount(); ++i)
        if (c->GetChild(i)->ActiveSelf()) ++count;
    return count;
}

float PageView::PageWidth() const { return GetObject()->RectSize().x; }

void PageView::LayoutPages() const {
    Object* c = content.Get();
    if (!c) return;
    Vector2 view = GetObject()->RectSize();
    int count = PageCount();
    c->anchorMin = {0, 0};
    c->anchorMax = {0, 1};
    c->pivot = {0, 0.5f};
    c->sizeDelta = {view.x * static_cast<float>(std::max(count, 1)), 0};
    int page = 0;
    for (size_t i = 0; i < c->ChildCount(); ++i) {
        Object* child = c->GetChild(i);
        if (!child->ActiveSelf()) continue;
        child->anchorMin = {0, 0};
        child->anchorMax = {0, 1};
        child->pivot = {0.5f, 0.5f};
        child->sizeDelta = {view.x, 0};
        // The pivot is centred, hence the half: page 1 in a view 400 wide sits at 600.
        child->anchoredPosition = {view.x * (static_cast<float>(page) + 0.5f), 0};
        ++page;
    }
}

void PageView::SetPage(int page, bool animated) { ScrollToPage(page, animated ? snapDuration : 0); }

void PageView::ScrollToPage(int page, float seconds) {
    int count = PageCount();
    if (count == 0 || !content) return;
    page = std::clamp(page, 0, count - 1);
    bool changed = page != _page;
    _page = page;
    LayoutPages();
    if (seconds > 0) {
        _snapping = true;
        _snapFrom = content->anchoredPosition.x;
        _snapTime = 0;
        _snapSeconds = seconds;
    } else {
        _snapping = false;
        MoveContent(TargetX(page));
    }
    // Reported at once, even if a slide has only begun; _page is already updated, so a handler
    // reads the new CurrentPage.
    if (changed) onPageChanged.Invoke(_page);
}

float PageView::NormalizedPosition() const {
    // No pages give a negative span and one page gives zero; both return 0 below.
    float span = -TargetX(PageCount() - 1);
    if (!content || span <= 0) return 0;
    return std::clamp(-content->anchoredPosition.x / span, 0.0f, 1.0f);
}

void PageView::MoveContent(float x) {
    content->anchoredPosition.x = x;
    float position = NormalizedPosition();
    // _reported starts at -1, outside the range, so the first move is reported. Positions are
    // clamped, so dragging further past an end reports nothing new.
    if (position == _reported) return;
    _reported = position;
    onValueChanged.Invoke(position);
}

void PageView::OnInitializePotentialDrag(PointerEventData&) { _snapping = false; }

void PageView::OnBeginDrag(PointerEventData& data) {
    if (!content || !IsActiveAndEnabled()) return;
    Vector2 local;
    // Measured from the press, so the distance covered before the drag was recognised counts too.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetObject(), data.pressPosition, local)) return;
    _pointerStartX = local.x;
    _contentStartX = content->anchoredPosition.x;
    _dragStartTime = Time::RealtimeSinceStartup();
    _dragging = true;
    _snapping = false;
}

void PageView::OnDrag(PointerEventData& data) {
    if (!_dragging || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetObject(), data.position, local)) return;
    float x = _contentStartX + (local.x - _pointerStartX);
    // Past the first or last page the pages follow at half speed.
    float minX = TargetX(std::max(PageCount() - 1, 0)), maxX = 0;
    // Pulling 100 units past the first page shows only 50.
    if (x > maxX) x = maxX + (x - maxX) * 0.5f;
    if (x < minX) x = minX + (x - minX) * 0.5f;
    MoveContent(x);
}

void PageView::OnEndDrag(PointerEventData& data) {
    if (!_dragging || !content) return;
    _dragging = false;
    float width = PageWidth();
    int target = _page;
    if (width > 0) {
        Vector2 local;
        float moved = 0;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(GetObject(), data.position, local))
            moved = local.x - _pointerStartX;
        float seconds = static_cast<float>(Time::RealtimeSinceStartup() - _dragStartTime);
        float speed = seconds > 0 ? moved / seconds : 0;
        float nearest = -content->anchoredPosition.x / width;
        target = static_cast<int>(std::lround(nearest));
        // A flick counts only while the current page is still nearest, so a long fast drag does
        // not skip an extra page. In a view 400 wide it must cover more than 20 units; leftward
        // means the next page. ScrollToPage clamps a target beyond either end.
        if (target == _page && std::fabs(speed) >= flickSpeed && std::fabs(moved) > width * 0.05f)
            target = _page + (moved < 0 ? 1 : -1);
    }
    SetPage(target, true);
}

void PageView::Update() {
    if (!content) return;
    LayoutPages();
    if (_dragging) return;
    // Worked out every frame, so a slide still ends on its page if the view changes width midway.
    float target = TargetX(_page);
    if (!_snapping) {
        if (content->anchoredPosition.x != target) MoveContent(target);  // the view may have been resized
        return;
    }
    _snapTime += Time::UnscaledDeltaTime();
    float t = _snapSeconds > 0 ? std::min(1.0f, _snapTime / _snapSeconds) : 1.0f;
    MoveContent(_snapFrom + (target - _snapFrom) * EaseOutCubic(t));
    if (t >= 1) _snapping = false;
}

void PageView::Bind(Fields& f) {
    f("content", content);
    f("snapDuration", snapDuration);
    f("flickSpeed", flickSpeed);
}

}  // namespace Engine
