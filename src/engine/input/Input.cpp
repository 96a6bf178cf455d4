#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/core/Context.h"

namespace Engine {

std::optional<Key> KeyNamed(std::string_view name) {
    auto same = [name](std::string_view other) {
        if (name.size() != other.size()) return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(other[i])))
                return false;
        return true;
    };
    static constexpr std::pair<std::string_view, Key> NAMED[] = {
        {"Escape", Key::Escape}, {"Return", Key::Return}, {"Space", Key::Space}, {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},       {"Left", Key::Left},     {"Right", Key::Right}, {"Up", Key::Up},
        {"Down", Key::Down},     {"BackQuote", Key::BackQuote},
    };
    for (auto [text, key] : NAMED)
        if (same(text)) return key;
    if (name.size() == 1) {
        auto c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    return std::nullopt;
}

namespace {

constexpr int KEY_SLOTS = 128;

struct State {
    std::array<bool, KEY_SLOTS> held{};
    std::array<bool, KEY_SLOTS> down{};
    std::array<bool, KEY_SLOTS> up{};
    std::vector<Touch> touches;
    std::vector<PointerEvent> events;
    Vector2 mouse;
    bool primaryDown = false;
    bool primaryUp = false;
};

State& S() { return Context::Current().Get<State>(); }

int Slot(Key key) {
    int slot = static_cast<int>(key);
    return slot > 0 && slot < KEY_SLOTS ? slot : -1;
}

Touch* FindTouch(int pointerId) {
    for (auto& t : S().touches)
        if (t.fingerId == pointerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void Queue(PointerEventKind kind, int pointerId, Vector2 position) {
    S().events.push_back({kind, pointerId, position});
}

}  // namespace

void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.primaryDown = s.primaryUp = false;
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::FeedPointerDown(int pointerId, Vector2 screenPos) {
    State& s = S();
    s.mouse = screenPos;
    // A down without the up before it: the host lost the up, so end the old touch first.
    if (Touch* stale = FindTouch(pointerId)) {
        stale->phase = TouchPhase::Canceled;
        Queue(PointerEventKind::Cancel, pointerId, stale->position);
    }
    s.touches.push_back({pointerId, screenPos, {}, TouchPhase::Began});
    if (pointerId == 0) s.primaryDown = true;
    Queue(PointerEventKind::Down, pointerId, screenPos);
}

void Input::FeedPointerMove(int pointerId, Vector2 screenPos) {
    State& s = S();
    s.mouse = screenPos;
    if (Touch* t = FindTouch(pointerId)) {
        t->deltaPosition += screenPos - t->position;
        t->position = screenPos;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
    Queue(PointerEventKind::Move, pointerId, screenPos);
}

void Input::FeedPointerUp(int pointerId, Vector2 screenPos) {
    State& s = S();
    s.mouse = screenPos;
    Touch* t = FindTouch(pointerId);
    if (!t) return;  // an up we never saw go down (press began outside the window)
    t->deltaPosition += screenPos - t->position;
    t->position = screenPos;
    t->phase = TouchPhase::Ended;
    if (pointerId == 0) s.primaryUp = true;
    Queue(PointerEventKind::Up, pointerId, screenPos);
}

void Input::FeedPointerCancel(int pointerId) {
    Touch* t = FindTouch(pointerId);
    if (!t) return;
    t->phase = TouchPhase::Canceled;
    if (pointerId == 0) S().primaryUp = true;
    Queue(PointerEventKind::Cancel, pointerId, t->position);
}

void Input::FeedScroll(Vector2 screenPos, Vector2 notches) {
    S().mouse = screenPos;
    S().events.push_back({PointerEventKind::Scroll, 0, screenPos, notches});
}

void Input::FeedKeyDown(Key key) {
    int slot = Slot(key);
    if (slot < 0) return;
    State& s = S();
    if (!s.held[slot]) s.down[slot] = true;  // key repeat is not a new press
    s.held[slot] = true;
}

void Input::FeedKeyUp(Key key) {
    int slot = Slot(key);
    if (slot < 0) return;
    State& s = S();
    if (s.held[slot]) s.up[slot] = true;
    s.held[slot] = false;
}

void Input::Reset() { S() = State{}; }

bool Input::GetKey(Key key) {
    int slot = Slot(key);
    return slot >= 0 && S().held[slot];
}

bool Input::GetKeyDown(Key key) {
    int slot = Slot(key);
    return slot >= 0 && S().down[slot];
}

bool Input::GetKeyUp(Key key) {
    int slot = Slot(key);
    return slot >= 0 && S().up[slot];
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[index];
}

Vector2 Input::MousePosition() { return S().mouse; }

bool Input::GetMouseButton(int button) {
    if (button != 0) return false;
    for (const auto& t : S().touches)
        if (t.fingerId == 0 && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    return false;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().primaryDown; }

bool Input::GetMouseButtonUp(int button) { return button == 0 && S().primaryUp; }

bool Input::AnyKey() {
    const State& s = S();
    return !s.touches.empty() || std::find(s.held.begin(), s.held.end(), true) != s.held.end();
}

std::vector<PointerEvent> Input::TakePointerEvents() {
    std::vector<PointerEvent> taken;
    taken.swap(S().events);
    return taken;
}

}  // namespace Engine
