#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Script.h"
#include "engine/core/Vector2.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"

namespace Engine {
class Object;
}
namespace Game {
struct Position;
struct WordPlace;
}

namespace Wordgrove {

class Session;

// Why a command failed; the driver reports it with the line's number.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Plays the game the way a person does: pointer presses and releases at the centre
// of objects on screen, drags across the letters, frames of 1/60 s of game time
// (the wall clock moving with them), the back key. Objects are looked up afresh by
// every command, so nothing it holds outlives a restart.
class ScriptDriver {
public:
    static constexpr float FRAME = 1.0f / 60;

    // Prints what the commands report (buttons, state, text) to `out`.
    explicit ScriptDriver(Session& session, std::FILE* out = stdout);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Waits for the first screen and lets it settle, then runs every line. 0 after
    // the last, 1 at the first that fails, said on `err` as "script: line N: reason".
    int Run(const Script& script, std::FILE* err = stderr);

    // Until the root module shows its first screen and nothing moves; throws ScriptFailure.
    void WaitForFirstScreen();

    // The commands; each throws ScriptFailure.
    void Tap(const std::string& target);
    void Swipe(const SwipeMove& move);
    void Scroll(const ScrollMove& move);
    void Buttons();
    void Find(const std::string& word);
    void Solve();
    void Fail();
    void Wait(double seconds);
    void MoveClock(const ClockMove& move);
    void Back();
    // The window or simulated screen takes a new size; waits (a second at most) until the game sees it.
    void Screen(Engine::Vector2 pixels);
    // A key down for one frame, up the next.
    void Key(Engine::Key key);
    // The window hidden or shown again, or another window taking the focus or giving it back.
    void Window(Engine::Device::WindowChange change);
    void State();
    void Sounds();
    void Text(const std::string& target);
    // Prints whether TARGET is on screen (active); fails only when no such object exists.
    void Shown(const std::string& target);
    void Shot(const std::string& path);
    void Restart();
    void ExpectLog(const std::string& fragment);
    // The disk under the saved game: "full", "failing" or "sound" (Engine::StoreDisk).
    void Disk(const std::string& state);

    // Frames, for autoplay.
    void Frames(int count);
    // Steps frames until `ready` holds, at most `seconds` of game time; false when it never did.
    bool WaitUntil(const std::function<bool()>& ready, double seconds);
    // Press and release at a screen point, one frame each.
    void TapAt(Engine::Vector2 screen);

    // What a person's own input needs, without stepping a frame (the page's browser tests
    // press and drag themselves). Each throws ScriptFailure.
    // The line `state` prints, without its line break.
    std::string StateLine() const;
    // Where a tap on TARGET lands, in screen pixels (y up).
    Engine::Vector2 PointFor(const std::string& target) const;
    // The centres of the first and the last letter of a word still to find on the board in play.
    std::pair<Engine::Vector2, Engine::Vector2> WordEnds(const std::string& word) const;
    // The board's words not found yet, in the board's order.
    std::vector<std::string> WordsLeft() const;
    // The text on TARGET, or its first text below it.
    std::string TextOf(const std::string& target) const;

private:
    struct TapPoint;

    void Frame();
    void DragAcross(const Game::WordPlace& place);
    static Engine::Vector2 CellCentre(const Game::Position& at);
    // The place of a listed word not found yet on the board in play.
    static const Game::WordPlace& PlaceOf(const std::string& word);
    void DragFromTo(Engine::Vector2 from, Engine::Vector2 to);
    // The active object a target names, searched from the topmost screen or dialog down;
    // nothing when there is none, with sawInactive set when only inactive ones match.
    Engine::Object* Lookup(const std::string& target, bool& sawInactive) const;
    // Lookup, failing the script when nothing active matches.
    Engine::Object* Resolve(const std::string& target) const;
    // Where a press reaches `object`, the centre when it can; why it cannot otherwise.
    TapPoint PointOn(Engine::Object* object) const;
    // The template (or root) an object belongs to, for "covered by".
    std::string OwnerName(Engine::Object* object) const;
    // The open screens and dialogs, topmost first.
    std::vector<Engine::Object*> OpenInstances() const;

    Session& _session;
    std::FILE* _out;
    std::string _logSinceCheck;
    size_t _soundsSeen = 0;  // of the audio device's record, by the previous `sounds`
    int _logListener = 0;
};

}  // namespace Wordgrove
