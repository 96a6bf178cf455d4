/*
 * Gives the UI tests a small world with a canvas, a simulated pointer and a clock they move by
 * hand. A test places boxes, calls Layout() to position them, sends pointer events and runs
 * Frames() for whatever needs time. Input, events, time and screen size are reached through static
 * calls, so each scene sets them up afresh and two scenes should not be alive at once.
 * PointerRecorder and Join() turn what happened into text that is easy to compare.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandlers.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"

namespace Engine::Testing {

// A world with one root canvas on a 1080 x 1920 screen (one design unit per pixel)
// and helpers to place boxes and move a pointer.
struct UiTestScene {
    World world;
    Object* root = nullptr;
    Canvas* canvas = nullptr;

    UiTestScene() {
        // Has to come before Object::Create(), which is given no world for the root object.
        world.MakeCurrent();
        Device::SetScreenSize(1080, 1920);
        Input::Reset();
        EventSystem::Reset();
        Time::Reset();
        root = Object::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
    }
    ~UiTestScene() {
        // Objects go first, while the world member still exists. Time and screen size are left as
        // they are, since the next scene's constructor sets them.
        world.Clear();
        EventSystem::Reset();
        Input::Reset();
    }

    // A box whose lower-left corner is at (x, y) from its parent's lower-left corner.
    Object* Box(const std::string& name, Object* parent, Rect r, bool withImage = true) {
        // A null parent means the root canvas.
        Object* o = Object::Create(name, parent ? parent : root);
        // With both anchors and the pivot on the lower-left corner, anchoredPosition is the plain
        // offset and sizeDelta the plain size.
        o->anchorMin = o->anchorMax = o->pivot = {0, 0};
        o->anchoredPosition = {r.x, r.y};
        o->sizeDelta = {r.width, r.height};
        if (withImage) o->AddComponent<Image>();
        return o;
    }

    // Events are dispatched at once and move no clock; speed comes from the Frames() run between
    // them.
    void Down(Vector2 p, int id = 0) { EventSystem::Dispatch(world, {PointerEventKind::Down, id, p}); }
    void Move(Vector2 p, int id = 0) { EventSystem::Dispatch(world, {PointerEventKind::Move, id, p}); }
    void Up(Vector2 p, int id = 0) { EventSystem::Dispatch(world, {PointerEventKind::Up, id, p}); }
    void Wheel(Vector2 p, float notchesY) { EventSystem::Dispatch(world, {PointerEventKind::Scroll, 0, p, {0, notchesY}}); }
    void Layout() { UiLayout::Apply(world); }
    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the update, so components see the new time; 60 default frames
            // make one second.
            Time::Advance(dt);
            world.Update();
        }
    }
};

// Writes every pointer notification it gets as "name:kind".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler {
public:
    // The log is borrowed and must outlive the recorder. Recorders may share one to show the order
    // between objects.
    PointerRecorder(std::vector<std::string>* log, bool hover = false) : _log(log), _hover(hover) {}

    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData&) override {
        // Repeated drags collapse only while this object's drag is the last entry; any other entry
        // in between starts a new line.
        if (_log->empty() || _log->back() != GetObject()->Name() + ":drag") Write("drag");  // one line per run
    }
    void OnEndDrag(PointerEventData&) override { Write("end"); }
    void OnPointerEnter(PointerEventData&) override {
        if (_hover) Write("enter");
    }
    void OnPointerExit(PointerEventData&) override {
        if (_hover) Write("exit");
    }

private:
    void Write(const char* kind) { _log->push_back(GetObject()->Name() + ":" + kind); }
    std::vector<std::string>* _log;
    bool _hover;
};

inline std::string Join(const std::vector<std::string>& items) {
    std::string out;
    // Entries are separated by one space, and an empty list gives "", which tests use to expect
    // that nothing was logged.
    for (auto& s : items) out += (out.empty() ? "" : " ") + s;
    return out;
}

}  // namespace Engine::Testing
