/*
 * Turns queued pointer events into handler calls on UI objects. Process takes the events, applies
 * the layout and dispatches each one to the state kept for its pointer id. A raycast finds the
 * object hit, and the nearest ancestor with an active handler of the wanted kind receives the
 * call. Press, drag and hover targets are remembered between events, so a later move or release
 * goes to the objects the press chose. Those targets are held as Refs, and Fill copies them into
 * the event data before handlers run.
 */
#include "engine/input/EventSystem.h"

#include <cmath>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTree.h"

namespace Engine {

namespace {

constexpr int MOUSE_POINTER = 0;

// The Refs are the lasting record; the object pointers inside data are refreshed from them by
// Fill, because any handler may destroy or replace a target.
struct PointerState {
    PointerEventData data;
    Ref<Object> press;
    Ref<Object> rawPress;
    Ref<Object> drag;
    Ref<Object> enter;
    Ref<Object> hit;
    bool down = false;
};

struct Pointers_ {
    std::map<int, PointerState> pointers;
};

std::map<int, PointerState>& Pointers() { return Context::Current().Get<Pointers_>().pointers; }

// Calls `call` on every active handler of type T on the object; true when there was one.
template <class T, class F>
bool Execute(Object* object, F&& call) {
    if (!object) return false;
    bool any = false;
    for (T* handler : object->GetComponents<T>()) {
        // The handler interfaces do not offer the active state themselves, so it is asked of the
        // Component behind them. A handler that is no Component is skipped.
        auto* component = dynamic_cast<Component*>(handler);
        if (!component || !component->IsActiveAndEnabled()) continue;
        call(*handler);
        any = true;
    }
    return any;
}

template <class T>
bool HasHandler(Object* object) {
    for (T* handler : object->GetComponents<T>()) {
        auto* component = dynamic_cast<Component*>(handler);
        if (component && component->IsActiveAndEnabled()) return true;
    }
    return false;
}

template <class T>
Object* FindHandler(Object* object) {
    for (Object* o = object; o; o = o->Parent())
        if (HasHandler<T>(o)) return o;
    return nullptr;
}

bool Contains(const Rect& r, Vector2 p) {
    // All four edges count as inside, so a point on the border shared by two rects lies in both.
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

bool HitsRect(const UiNode& node, Vector2 screen, Vector2& local) {
    float det = node.toScreen.Determinant();
    // A transform squashed to nothing, such as a scale of 0, has no inverse; such a node cannot be
    // hit. local is written only past this point.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    local = node.toScreen.Inverse().Apply(screen);
    return Contains(node.rect, local);
}

void Fill(PointerState& s) {
    s.data.pointerPress = s.press.Get();
    s.data.rawPointerPress = s.rawPress.Get();
    s.data.pointerDrag = s.drag.Get();
    s.data.pointerEnter = s.enter.Get();
    s.data.pointerCurrentRaycast = s.hit.Get();
}

Object* CommonAncestor(Object* a, Object* b) {
    for (Object* x = a; x; x = x->Parent())
        for (Object* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

// Exit from the old element and its ancestors up to the one both share, enter the new ones.
void UpdateHover(PointerState& s, Object* now) {
    Object* old = s.enter.Get();
    if (old == now) return;
    // Moving from button A to button B in the same panel exits A and enters B, while the panel
    // hears nothing. With no old or no new object the whole chain is told.
    Object* common = old && now ? CommonAncestor(old, now) : nullptr;
    std::vector<Ref<Object>> exiting, entering;
    for (Object* o = old; o && o != common; o = o->Parent()) exiting.emplace_back(o);
    for (Object* o = now; o && o != common; o = o->Parent()) entering.emplace_back(o);
    // Both chains are recorded and the new target stored before the first call, so handlers that
    // change the tree do not alter who is told. Exit handlers already see the new object as
    // pointerEnter.
    s.enter = now;
    for (auto& ref : exiting) {
        Fill(s);
        Execute<IPointerExitHandler>(ref.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    }
    for (auto& ref : entering) {
        Fill(s);
        Execute<IPointerEnterHandler>(ref.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
    }
}

// Sends up, then a click if one is due, then the end of a drag. A canceled release still sends up
// and end of drag but no click.
void Release(PointerState& s, bool canceled, bool keepHover) {
    Fill(s);
    Object* press = s.press.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
    // The click handler found from the release point must be the pressed object itself. Pressing a
    // button's label and releasing on its icon both lead up to the button and click; releasing
    // beside it does not.
    if (!canceled && press && s.data.eligibleForClick && FindHandler<IPointerClickHandler>(s.hit.Get()) == press) {
        Fill(s);
        s.data.clickCount = 1;
        Execute<IPointerClickHandler>(s.press.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    }
    if (s.data.dragging) {
        Fill(s);
        Execute<IEndDragHandler>(s.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    }
    // Cleared only after the handlers, so PressedObject and DraggedObject still answer while they
    // run.
    s.press.Reset();
    s.rawPress.Reset();
    s.drag.Reset();
    s.down = false;
    s.data.dragging = false;
    s.data.eligibleForClick = false;
    if (!keepHover) UpdateHover(s, nullptr);
}

void OnDown(World& world, PointerState& s, Vector2 position) {
    // A second down with no up in between ends the old press as canceled. Hover is kept because
    // the raycast below updates it anyway.
    if (s.down) Release(s, true, true);
    s.data.delta = position - s.data.position;
    s.data.position = position;
    s.hit = EventSystem::Raycast(world, position);
    UpdateHover(s, s.hit.Get());
    s.down = true;
    s.data.pressPosition = position;
    // The hover handlers above saw the travel to this point; the press itself starts with no
    // movement.
    s.data.delta = {};
    s.data.dragging = false;
    s.data.eligibleForClick = true;
    s.data.clickCount = 0;
    s.data.used = false;
    s.rawPress = s.hit;
    s.press.Reset();
    s.drag.Reset();

    Object* hit = s.hit.Get();
    Object* pressHandler = FindHandler<IPointerDownHandler>(hit);
    if (pressHandler) {
        s.press = pressHandler;
        Fill(s);
        Execute<IPointerDownHandler>(pressHandler, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
    } else {
        // An element with only a click handler still takes the press.
        s.press = FindHandler<IPointerClickHandler>(hit);
    }
    // Looked up apart from the press, so a button can take the press while a scroll view around it
    // becomes the drag target.
    if (Object* dragHandler = FindHandler<IDragHandler>(hit)) {
        s.drag = dragHandler;
        Fill(s);
        Execute<IInitializePotentialDragHandler>(dragHandler,
                                                 [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(s.data); });
    }
}

void OnMove(World& world, PointerState& s, Vector2 position) {
    s.data.delta = position - s.data.position;
    s.data.position = position;
    s.hit = EventSystem::Raycast(world, position);
    UpdateHover(s, s.hit.Get());
    if (!s.down || !s.drag) return;
    // Measured from the press position, not from the last move, so slow movement adds up. With a
    // threshold of 10, a press at (100, 100) starts dragging at (106, 108).
    if (!s.data.dragging && Vector2::Distance(position, s.data.pressPosition) >= EventSystem::dragThreshold) {
        Fill(s);
        Execute<IBeginDragHandler>(s.drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
        // Set after OnBeginDrag, so that handler still sees dragging as false. The same move then
        // goes on to send the first OnDrag.
        s.data.dragging = true;
        // A drag taken by someone else (a scroll view around a button) ends the press without a click.
        if (s.press && s.press.Get() != s.drag.Get()) {
            Fill(s);
            Execute<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
            s.data.eligibleForClick = false;
            s.press.Reset();
            s.rawPress.Reset();
        }
    }
    if (s.data.dragging) {
        Fill(s);
        Execute<IDragHandler>(s.drag.Get(), [&](IDragHandler& h) { h.OnDrag(s.data); });
    }
}

void OnUp(World& world, PointerState& s, int pointerId, Vector2 position) {
    if (!s.down) return;
    // A release at a new place first counts as a move, so drag handlers receive the last stretch
    // before the drag ends.
    if (position != s.data.position) OnMove(world, s, position);
    s.data.delta = {};
    s.hit = EventSystem::Raycast(world, position);
    // A mouse still points at something after its button is released, so its hover stays; other
    // pointers exit what they were over.
    Release(s, false, pointerId == MOUSE_POINTER);
}

// The wheel goes to what is under the pointer, whatever the buttons do.
void OnScroll(World& world, PointerState& s, Vector2 position, Vector2 notches) {
    s.data.delta = position - s.data.position;
    s.data.position = position;
    s.hit = EventSystem::Raycast(world, position);
    UpdateHover(s, s.hit.Get());
    Object* handler = FindHandler<IScrollHandler>(s.hit.Get());
    if (!handler) return;
    Fill(s);
    // Present only for this call and cleared afterwards, so later events of this pointer carry no
    // wheel movement.
    s.data.scrollDelta = notches;
    Execute<IScrollHandler>(handler, [&](IScrollHandler& h) { h.OnScroll(s.data); });
    s.data.scrollDelta = {};
}

}  // namespace

void EventSystem::Process(World& world) {
    auto events = Input::TakePointerEvents();
    // Has to precede the dispatch, because raycasts test against node rects and transforms.
    UiLayout::Apply(world);
    for (auto& e : events) Dispatch(world, e);
}

void EventSystem::Dispatch(World& world, const PointerEvent& event) {
    // Creates the state on a pointer's first event. References into a std::map survive inserts, so
    // s stays valid if a handler dispatches for a new id.
    PointerState& s = Pointers()[event.pointerId];
    s.data.pointerId = event.pointerId;
    switch (event.kind) {
        case PointerEventKind::Down: OnDown(world, s, event.position); break;
        case PointerEventKind::Move: OnMove(world, s, event.position); break;
        case PointerEventKind::Up: OnUp(world, s, event.pointerId, event.position); break;
        case PointerEventKind::Cancel:
            // Without a press there is nothing to cancel, and hover is left as it is.
            if (s.down) Release(s, true, false);
            break;
        case PointerEventKind::Scroll: OnScroll(world, s, event.position, event.scrollDelta); break;
    }
}

Object* EventSystem::Raycast(World& world, Vector2 screenPoint) {
    auto layers = UiTree::Layers(world);
    // Layers are tried from last to first and the first one with a hit wins. Inside a layer the
    // walk runs to its end, so a later hit replaces an earlier one.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Object* top = nullptr;
        UiTree::Walk(
            **it,
            [&](const UiNode& node) {
                if (node.clip && !Contains(*node.clip, screenPoint)) return false;  // nothing below can be hit
                // Such a node cannot be hit itself, but the walk still goes on into its children.
                if (!node.blocksRaycasts) return true;
                for (auto* graphic : node.object->GetComponents<Graphic>()) {
                    if (!graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
                    Vector2 local;
                    if (HitsRect(node, screenPoint, local) && graphic->IsRaycastLocationValid(local)) {
                        top = node.object;  // later in the walk is drawn above
                        break;
                    }
                }
                return true;
            },
            [](const UiNode&) {});
        if (top) return top;
    }
    return nullptr;
}

Object* EventSystem::PressedObject(int pointerId) {
    auto it = Pointers().find(pointerId);
    return it != Pointers().end() && it->second.down ? it->second.press.Get() : nullptr;
}

Object* EventSystem::DraggedObject(int pointerId) {
    auto it = Pointers().find(pointerId);
    return it != Pointers().end() && it->second.down ? it->second.drag.Get() : nullptr;
}

Object* EventSystem::HoveredObject(int pointerId) {
    auto it = Pointers().find(pointerId);
    // Needs no button held, unlike the two queries above; an unknown pointer id gives null.
    return it != Pointers().end() ? it->second.enter.Get() : nullptr;
}

// Forgets each pointer without sending up, end of drag or exit to the objects involved.
void EventSystem::Reset() { Pointers().clear(); }

}  // namespace Engine
