/*
 * Drains SDL's event queue and turns what it finds into calls on Input and Device. Poll passes
 * each queued event to Handle, which sends positions through ToScreen, finger ids through
 * PointerFor and key codes through MapKey before feeding them on. The quit, mouse-down and hidden
 * flags and the finger table carry state from one event to the next, so events must be handled in
 * the order they arrive. The window is held as a raw pointer and must outlive its use here.
 */
#include "engine/backend/sdl/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/sdl/WindowRenderer.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace Engine {

SdlEventPump::SdlEventPump(WindowRenderer* window) : _window(window) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) Log::Error(std::string("SDL events: ") + SDL_GetError());
    if (_window) {
        // The hook captures nothing, so it does not depend on this object's address; the
        // destructor still takes it out.
        Device::SetClipboardHook([](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warning(std::string("Clipboard: ") + SDL_GetError());
        });
        // Gives Device a size at once instead of waiting for the first resize event.
        UpdateScreenSize();
    }
}

SdlEventPump::~SdlEventPump() {
    if (_window) Device::SetClipboardHook(nullptr);
    // SDL counts subsystem starts, so this gives back only the constructor's own.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool SdlEventPump::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // The flag is never cleared, so once quit has been seen every later Poll returns false too.
    return !_quit;
}

void SdlEventPump::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    // Rounded up: 0.4 ms left becomes 1, where rounding down would give 0 and make a waiting
    // caller spin until the deadline.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // A deadline already past returns at once; a timeout of -1 would make SDL wait without limit.
    if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
}

void SdlEventPump::UpdateScreenSize() {
    if (!_window) return;
    Vector2 size = _window->ScreenSize();
    // An empty size is dropped, so Device keeps the last usable one.
    if (size.x > 0 && size.y > 0) Device::SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

Vector2 SdlEventPump::ToScreen(float windowX, float windowY) const {
    if (!_window) return {windowX, windowY};
    float scale = _window->PixelScale();
    // With a scale of 2 and a screen 1920 high, window point (50, 100) becomes (100, 1720).
    return {windowX * scale, _window->ScreenSize().y - windowY * scale};
}

// A finger keeps its id until it lifts, then the lowest free one is reused: with 1 and 2 down,
// lifting 1 gives the next finger 1 again.
int SdlEventPump::PointerFor(std::int64_t finger) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    int id = 1;  // 0 is the mouse
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    _fingers[finger] = id;
    return id;
}

void SdlEventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Repeated quit events notify Device only once.
        if (!_quit) Device::NotifyQuit();
        _quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            if (_window) _window->Damage();
            UpdateScreenSize();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (_window) _window->Damage();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: {
            // The release of a press made before may never come.
            if (_mouseDown) Input::FeedPointerCancel(0);
            // Cleared so that a late button-up is ignored after the cancel.
            _mouseDown = false;
            bool away = event.window.event != SDL_WINDOWEVENT_FOCUS_LOST;
            if (away) _hidden = true;
            Device::NotifyWindow(away ? Device::WindowChange::Hidden : Device::WindowChange::FocusLost);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Device::NotifyWindow(Device::WindowChange::FocusGained);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            if (_window) _window->Damage();
            // A window un-maximised was never away.
            if (_hidden) Device::NotifyWindow(Device::WindowChange::Shown);
            _hidden = false;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events; taking those would press twice, once as
        // pointer 0 and once as the finger.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        _mouseDown = true;
        Input::FeedPointerDown(0, ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::FeedPointerMove(0, ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
        _mouseDown = false;
        Input::FeedPointerUp(0, ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Trackpads send fractions of a notch. "Natural" scrolling arrives flipped and stays
        // so: the player chose it for every program.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        Input::FeedScroll(ToScreen(static_cast<float>(x), static_cast<float>(y)), {event.wheel.preciseX, event.wheel.preciseY});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!_window) break;
        int ww = 0, wh = 0;
        // Window units, not pixels, because ToScreen applies the pixel scale itself.
        SDL_GetWindowSize(_window->Window(), &ww, &wh);
        // Finger positions are fractions of the window.
        Vector2 at = ToScreen(event.tfinger.x * static_cast<float>(ww), event.tfinger.y * static_cast<float>(wh));
        int id = PointerFor(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            Input::FeedPointerDown(id, at);
        } else if (event.type == SDL_FINGERMOTION) {
            Input::FeedPointerMove(id, at);
        } else {
            Input::FeedPointerUp(id, at);
            // Frees the id only after the release has been fed.
            _fingers.erase(event.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
        // Auto-repeat is dropped, so a held key gives one key-down.
        if (!event.key.repeat)
            if (Key key = MapKey(event.key.keysym.sym); key != Key::None) Input::FeedKeyDown(key);
        break;
    case SDL_KEYUP:
        if (Key key = MapKey(event.key.keysym.sym); key != Key::None) Input::FeedKeyUp(key);
        break;
    default:
        break;
    }
}

// The three ranges rely on Key listing its letters, digits and function keys without gaps, in
// SDL's order: SDLK_c is 2 past SDLK_a, so it maps to Key::A + 2. Unmapped codes give Key::None,
// which Handle drops.
Key SdlEventPump::MapKey(int code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE:
    // Android's back button acts as Escape.
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    default: return Key::None;
    }
}

}  // namespace Engine
