/*
 * Plays a parsed script on a running session as a player would, by queueing input and stepping
 * frames, and prints what it is asked for. Run waits for the first screen, then takes the lines in
 * order until one throws ScriptFailure. Commands aimed at an object share one path: Resolve finds
 * an active object by name, PointOn finds a spot where a press reaches it, and queued input
 * followed by Frame delivers the press. Find, Solve and Fail first wait in ReadyBoard until the
 * grid is idle. Log lines and the count of sounds are kept from one check to the next.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>

#include "app/Session.h"
#include "engine/app/App.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/storage/StoreDisk.h"
#include "engine/device/Device.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTree.h"
#include "game/GameController.h"
#include "game/StaticData.h"
#include "play/Grid.h"
#include "play/LetterItem.h"
#include "puzzle/Board.h"
#include "puzzle/BoardRules.h"
#include "puzzle/WordText.h"
#include "ui/framework/UIStack.h"
#include "ui/screens/ModMenu.h"

namespace Wordgrove {

using Engine::Object;
using Engine::Vector2;

namespace {

constexpr int FRAMES_PER_DRAG_STEP = 2;
// A whole drag takes 2 frames after the press, 8 * 2 for the moves and 1 for the release, 19 in
// all.
constexpr int DRAG_STEPS = 8;
constexpr double FIRST_SCREEN_PATIENCE = 30;  // seconds of game time
// Seconds of game time too. The failure message prints it cast to int, so a fraction would not
// show there.
constexpr double GRID_PATIENCE = 10;
// Half a second without a tween: screens fade and slide in within that.
constexpr int QUIET_FRAMES = 30;
// Caps the settling wait, so that a tween which never ends cannot hold the script up. Reaching the
// cap is no failure.
constexpr int SETTLE_FRAMES = 600;
// Points tried across a target, each way, when its centre is covered.
constexpr int SAMPLES = 9;

// A press at a point reaches the object when the element hit is the object, lies
// inside it, or holds it (a label on a button).
bool Reaches(const Object* hit, const Object* object) {
    return hit && (hit == object || hit->IsChildOf(object) || object->IsChildOf(hit));
}

// Joins the names from top down to object with slashes, both ends included, in the form that
// Lookup reads back. The loop stops at top's parent; when top is a root that parent is null and
// the climb ends at the root.
std::string PathBelow(const Object* object, const Object* top) {
    std::string path = object->Name();
    for (const Object* o = object->Parent(); o && o != top->Parent(); o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

// Words are dragged only in this state; ReadyBoard waits for it before each one.
bool Idle(const Game::Grid& grid) { return !grid.IsPlaying() && !grid.IsSelecting(); }

}  // namespace

// What PointOn found. "at" counts only when reached is true; coveredBy is meant for the message
// when it is false, though it may also be filled when the centre was covered and a later point was
// not.
struct ScriptDriver::TapPoint {
    bool reached = false;
    Vector2 at;
    std::string coveredBy;
};

ScriptDriver::ScriptDriver(Session& session, std::FILE* out) : _session(session), _out(out) {
    // Listens from construction on, so the first log check also sees lines written while the first
    // screen came up. The listener holds this, so the driver must stay where it is in memory, and
    // the destructor has to remove the listener before the object goes.
    _logListener = Engine::Log::AddListener([this](Engine::LogLevel, std::string_view line) {
        _logSinceCheck.append(line);
        _logSinceCheck.push_back('\n');
    });
}

ScriptDriver::~ScriptDriver() { Engine::Log::RemoveListener(_logListener); }

// Returns 0 when every line ran and 1 at the first ScriptFailure, after which no further line
// runs. Other exceptions pass through to the caller.
int ScriptDriver::Run(const Script& script, std::FILE* err) {
    int line = 0;
    try {
        WaitForFirstScreen();
        for (const ScriptLine& step : script) {
            // Set before the command runs, so that a failure names its own line. Script lines
            // count from 1, which leaves 0 to mean that the wait for the first screen failed.
            line = step.number;
            step.command->run(*this, step.argument);
        }
    } catch (const ScriptFailure& failure) {
        if (line == 0) std::fprintf(err, "script: before line 1: %s\n", failure.what());
        else std::fprintf(err, "script: line %d: %s\n", line, failure.what());
        return 1;
    }
    return 0;
}

// ---- frames

void ScriptDriver::Frame() {
    Engine::App& app = _session.App();
    // Tested before each step, so a game that was closed by a tap or a key ends the script with a
    // reason at the next frame instead of being stepped further.
    if (app.QuitRequested()) throw ScriptFailure("the game was closed");
    // Taken before the step, so the time handed to WaitForNextFrame includes what the step itself
    // cost.
    auto start = std::chrono::steady_clock::now();
    bool drew = app.Step(FRAME);
    // A person is watching a window; other runs go flat out.
    app.WaitForNextFrame(start, drew);
}

void ScriptDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// Tests before each frame, so a condition that already holds costs no frame, and once more at the
// end to count the effect of the last one. The limit is game time: 10 seconds in frames of 1/60 s
// are at most 600 frames, however long they really take.
bool ScriptDriver::WaitUntil(const std::function<bool()>& ready, double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / FRAME));
    for (int i = 0; i < frames; ++i) {
        if (ready()) return true;
        Frame();
    }
    return ready();
}

void ScriptDriver::WaitForFirstScreen() {
    auto shown = [] {
        UI::ModMenu* menu = UI::ModMenu::Ins();
        return menu && menu->ClientReady() && menu->TopGroup();
    };
    if (!WaitUntil(shown, FIRST_SCREEN_PATIENCE)) throw ScriptFailure("the game showed no screen");
    // quiet counts frames in a row without a tween, and any tween sets it back to 0. This keeps
    // the first command from acting on a screen that is still sliding in.
    for (int frame = 0, quiet = 0; frame < SETTLE_FRAMES && quiet < QUIET_FRAMES; ++frame) {
        Frame();
        quiet = Engine::Tweens::Count() == 0 ? quiet + 1 : 0;
    }
}

// Press and release go into separate frames, so the game sees the pointer held down in between.
// The lambdas copy the point because they run later, when the frame takes its queued input.
void ScriptDriver::TapAt(Vector2 screen) {
    Engine::App& app = _session.App();
    app.QueueInput([screen] { Engine::Input::FeedPointerDown(0, screen); });
    Frame();
    app.QueueInput([screen] { Engine::Input::FeedPointerUp(0, screen); });
    Frame();
}

// ---- finding objects

std::vector<Object*> ScriptDriver::OpenInstances() const {
    std::vector<Object*> open;
    UI::ModMenu* menu = UI::ModMenu::Ins();
    if (!menu) return open;
    // All three levels are walked backwards, so what was opened last comes first. Lookup searches
    // in this order, and a name in an open dialog wins over the same name in the screen beneath.
    for (auto page = menu->Pages.rbegin(); page != menu->Pages.rend(); ++page)
        for (auto group = (*page)->Groups.rbegin(); group != (*page)->Groups.rend(); ++group)
            for (auto item = (*group)->Items.rbegin(); item != (*group)->Items.rend(); ++item)
                if (item->InstanceExists()) open.push_back(item->Instance.Get());
    return open;
}

// Returns the first active match, or null. An inactive match only sets sawInactive and the search
// goes on, since another object of the same name may be active; callers use the flag to tell "not
// active" from "no such object".
Object* ScriptDriver::Lookup(const std::string& target, bool& sawInactive) const {
    const size_t slash = target.find('/');
    const std::string first = target.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : target.substr(slash + 1);
    sawInactive = false;
    auto take = [&](Object* found) {
        if (!found || found->IsDestroying()) return false;
        if (found->ActiveInHierarchy()) return true;
        sawInactive = true;
        return false;
    };
    // For "HallBoard/LevelBtn" the search matches nodes called HallBoard and looks for LevelBtn
    // below each. A HallBoard without such a child gives null, and the search moves on to the next
    // one.
    auto below = [&](Object* start) { return rest.empty() ? start : start->Find(rest); };

    std::vector<Object*> scopes = OpenInstances();
    // Then everything else: tips, flying diamonds, the loading screen.
    Engine::World& world = _session.App().GetWorld();
    for (size_t i = 0; i < world.RootCount(); ++i) scopes.push_back(world.GetRoot(i));
    for (Object* scope : scopes) {
        // The first part names the scope itself or anything below it, nearest first.
        std::deque<Object*> queue{scope};
        // Breadth first: children join the back of the queue, so a shallow match is found before a
        // deep one.
        while (!queue.empty()) {
            Object* node = queue.front();
            queue.pop_front();
            if (node->Name() == first)
                if (Object* found = below(node); take(found)) return found;
            for (size_t i = 0; i < node->ChildCount(); ++i) queue.push_back(node->GetChild(i));
        }
    }
    return nullptr;
}

Object* ScriptDriver::Resolve(const std::string& target) const {
    bool sawInactive = false;
    if (Object* found = Lookup(target, sawInactive)) return found;
    throw ScriptFailure(sawInactive ? target + " is not active" : "no object " + target);
}

// Gives a name for "covered by" messages. It tries the stack item that holds the object, then the
// nearest canvas that is not a root, and last the object's full path from its root.
std::string ScriptDriver::OwnerName(Object* object) const {
    Engine::World& world = _session.App().GetWorld();
    for (size_t i = 0; i < world.RootCount(); ++i)
        for (auto* stack : world.GetRoot(i)->GetComponentsInChildren<LumoUI::UIStack>())
            for (auto& page : stack->Pages)
                for (auto& group : page->Groups)
                    for (auto& item : group->Items)
                        if (Object* instance = item.Instance.Get();
                            instance && (object == instance || object->IsChildOf(instance)))
                            return item.Template ? item.Template->path : instance->Name();
    // Outside the stack: the layer it is drawn in (the developer panel, the advert card).
    for (Object* o = object; o; o = o->Parent())
        if (o->GetComponent<Engine::Canvas>() && o->Parent()) return o->Name();
    return PathBelow(object, object->Root());
}

ScriptDriver::TapPoint ScriptDriver::PointOn(Object* object) const {
    Engine::World& world = _session.App().GetWorld();
    // Objects may have moved since the last layout, so it is brought up to date before corners are
    // read and points tested.
    Engine::UiLayout::Apply(world);
    Vector2 corners[4];
    object->GetWorldCorners(corners);
    // Across the rectangle (which may be turned), the centre first, then outwards.
    std::vector<std::pair<float, Vector2>> points;
    for (int i = 0; i < SAMPLES; ++i) {
        for (int j = 0; j < SAMPLES; ++j) {
            // The points lie at the middle of 9 by 9 equal cells: i = 0 gives 0.056, i = 4 gives
            // exactly 0.5 and i = 8 gives 0.944. SAMPLES has to stay odd for the true centre to be
            // among them, and none lies on the edge.
            float u = (static_cast<float>(i) + 0.5f) / SAMPLES, v = (static_cast<float>(j) + 0.5f) / SAMPLES;
            // Corners 0 and 3 are the ends of the bottom side, 1 and 2 those of the top. Going
            // along both sides by u and then between them by v stays inside the rectangle even
            // when it is turned.
            Vector2 bottom = Vector2::Lerp(corners[0], corners[3], u), top = Vector2::Lerp(corners[1], corners[2], u);
            points.emplace_back((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f), Vector2::Lerp(bottom, top, v));
        }
    }
    // Many points are equally far from the centre. The stable sort keeps them in the order they
    // were made, so the same layout gives the same point on every run.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TapPoint point;
    for (const auto& [distance, at] : points) {
        Object* hit = Engine::EventSystem::Raycast(world, at);
        if (Reaches(hit, object)) {
            point.reached = true;
            point.at = at;
            return point;
        }
        // The first point tried is the centre, so the name kept is that of whatever covers the
        // centre; later points do not replace it.
        if (point.coveredBy.empty()) point.coveredBy = hit ? OwnerName(hit) : "nothing that takes a press";
    }
    return point;
}

// ---- commands

void ScriptDriver::Tap(const std::string& target) {
    TapPoint point = PointOn(Resolve(target));
    if (!point.reached) throw ScriptFailure(target + " is covered by " + point.coveredBy);
    TapAt(point.at);
}

void ScriptDriver::Swipe(const SwipeMove& move) {
    Object* object = Resolve(move.target);
    TapPoint point = PointOn(object);
    if (!point.reached) throw ScriptFailure(move.target + " is covered by " + point.coveredBy);
    Vector2 corners[4];
    // Read after PointOn, which has just applied the layout, so the corners are current.
    object->GetWorldCorners(corners);
    // From 30 % of the target's size on one side of the press to 30 % on the other.
    Vector2 span{(corners[2].x - corners[0].x) * 0.3f * static_cast<float>(move.dx),
                 (corners[2].y - corners[0].y) * 0.3f * static_cast<float>(move.dy)};
    // The press point is the middle of the drag. On a target 1000 pixels wide, "left" makes span
    // (-300, 0), so the finger starts 300 pixels right of the point and ends 300 left of it.
    DragFromTo(point.at - span, point.at + span);
}

void ScriptDriver::Scroll(const ScrollMove& move) {
    TapPoint point = PointOn(Resolve(move.target));
    if (!point.reached) throw ScriptFailure(move.target + " is covered by " + point.coveredBy);
    Vector2 at = point.at;
    float notches = static_cast<float>(move.notches);
    // All the notches go in as one event in one frame; -3 is not split into three steps.
    _session.App().QueueInput([at, notches] { Engine::Input::FeedScroll(at, {0, notches}); });
    Frame();
}

void ScriptDriver::Buttons() {
    Engine::World& world = _session.App().GetWorld();
    Engine::UiLayout::Apply(world);
    // The topmost screen or dialog says what covers its own buttons; below it, only what a tap reaches.
    std::vector<Object*> top;
    if (UI::ModMenu* menu = UI::ModMenu::Ins(); auto group = menu ? menu->TopGroup() : nullptr)
        for (auto& item : group->Items)
            if (item.InstanceExists()) top.push_back(item.Instance.Get());
    std::vector<Object*> open = OpenInstances();
    auto layers = Engine::UiTree::Layers(world);
    // Layers are walked backwards so that the topmost is listed first.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        Object* layerRoot = (*layer)->GetObject();
        Engine::UiTree::Walk(
            **layer,
            [&](const Engine::UiNode& node) {
                for (auto* selectable : node.object->GetComponents<Engine::Selectable>()) {
                    const char* kind = dynamic_cast<Engine::Button*>(selectable)   ? "button"
                                       : dynamic_cast<Engine::Toggle*>(selectable) ? "toggle"
                                                                                  : nullptr;
                    // Selectables that are neither button nor toggle have no kind and are passed
                    // over, as are those that are switched off or do not take input.
                    if (!kind || !selectable->IsActiveAndEnabled() || !selectable->IsInteractable()) continue;
                    Object* control = selectable->GetObject();
                    TapPoint point = PointOn(control);
                    auto within = [control](Object* instance) { return control == instance || control->IsChildOf(instance); };
                    bool onTop = std::any_of(top.begin(), top.end(), within);
                    // A covered control is left out unless it belongs to the top group; there it
                    // is listed with the name of what covers it.
                    if (!point.reached && !onTop) continue;
                    auto scope = std::find_if(open.begin(), open.end(), within);
                    // The path starts at the open screen that holds the control, or at its layer
                    // when none does, so a listed path can be used as the TARGET of a tap.
                    std::string line = std::string(kind) + " " + PathBelow(control, scope != open.end() ? *scope : layerRoot);
                    if (auto* toggle = dynamic_cast<Engine::Toggle*>(selectable)) line += toggle->IsOn() ? " on" : " off";
                    if (!point.reached) line += " covered by " + point.coveredBy;
                    std::fprintf(_out, "%s\n", line.c_str());
                }
                return true;
            },
            [](const Engine::UiNode&) {});
    }
    std::fflush(_out);
}

Vector2 ScriptDriver::CellCentre(const Game::Position& at) {
    Game::Grid* grid = Game::Grid::Ins();
    Game::LetterItem* cell = grid ? grid->GetLetter(at.row, at.col) : nullptr;
    if (!cell)
        throw ScriptFailure("the board has no cell at row " + std::to_string(at.row) + ", column " + std::to_string(at.col));
    return cell->GetObject()->Position();
}

void ScriptDriver::DragAcross(const Game::WordPlace& place) {
    DragFromTo(CellCentre(place.StartPosition), CellCentre(place.EndPosition));
}

// Compares normalised spellings on both sides, so the word need not be typed just as the board
// stores it. The reference points into the current board, so it is good only as long as that board
// lives; Find holds the board while it drags.
const Game::WordPlace& ScriptDriver::PlaceOf(const std::string& word) {
    Game::GameController* controller = Game::GameController::Ins();
    if (!controller || !controller->CurrentBoard) throw ScriptFailure("no board is in play");
    const Game::Board& board = *controller->CurrentBoard;
    const std::string wanted = Game::NormalizeWord(word);
    auto place = std::find_if(board.Places.begin(), board.Places.end(),
                              [&wanted](const Game::WordPlace& p) { return Game::NormalizeWord(p.Word) == wanted; });
    if (place == board.Places.end()) {
        std::string words;
        for (const auto& listed : board.UsedWords) words += (words.empty() ? "" : ", ") + listed;
        throw ScriptFailure("\"" + word + "\" is not a word of this board (" + words + ")");
    }
    // FoundWords is asked with the normalised form here and in the other commands, never with the
    // spelling that is shown.
    if (board.FoundWords.Contains(wanted)) throw ScriptFailure("\"" + word + "\" is already found");
    return *place;
}

void ScriptDriver::DragFromTo(Vector2 from, Vector2 to) {
    Engine::App& app = _session.App();
    app.QueueInput([from] { Engine::Input::FeedPointerDown(0, from); });
    Frames(FRAMES_PER_DRAG_STEP);
    // Starts at 1 because the press already happened at "from". The eighth step is 8/8, so the
    // pointer is exactly on "to" before it is released: a drag from 0 to 800 moves through 100,
    // 200 and so on to 800.
    for (int i = 1; i <= DRAG_STEPS; ++i) {
        Vector2 at = Vector2::Lerp(from, to, static_cast<float>(i) / DRAG_STEPS);
        app.QueueInput([at] { Engine::Input::FeedPointerMove(0, at); });
        Frames(FRAMES_PER_DRAG_STEP);
    }
    app.QueueInput([to] { Engine::Input::FeedPointerUp(0, to); });
    Frame();
}

namespace {

// The grid on screen and its board, once it takes a drag.
struct BoardInPlay {
    Game::Grid* grid = nullptr;
    // Shared ownership keeps this board alive through the frames a drag steps, even if the
    // controller takes up another one meanwhile.
    std::shared_ptr<Game::Board> board;
};

// Fails at once when no board is shown, but gives a busy one up to GRID_PATIENCE seconds to finish
// what it is playing. The controller is read after the wait, so the board returned is the one
// current at that moment.
BoardInPlay ReadyBoard(ScriptDriver& driver) {
    auto onScreen = [] {
        Game::Grid* grid = Game::Grid::Ins();
        return grid && grid->GetObject()->ActiveInHierarchy() && grid->RowCount() > 0;
    };
    if (!onScreen()) throw ScriptFailure("no board is on screen");
    if (!driver.WaitUntil([] { return Idle(*Game::Grid::Ins()); }, GRID_PATIENCE))
        throw ScriptFailure("the board is still busy after " + std::to_string(static_cast<int>(GRID_PATIENCE)) + " s");
    Game::GameController* controller = Game::GameController::Ins();
    if (!controller || !controller->CurrentBoard) throw ScriptFailure("no board is in play");
    return {Game::Grid::Ins(), controller->CurrentBoard};
}

}  // namespace

void ScriptDriver::Find(const std::string& word) {
    BoardInPlay play = ReadyBoard(*this);
    DragAcross(PlaceOf(word));
    // Asks the board held since before the drag, not the controller's current one, which may have
    // changed by now if this was the last word.
    if (!play.board->FoundWords.Contains(Game::NormalizeWord(word)))
        throw ScriptFailure("the drag across \"" + word + "\" found nothing");
}

void ScriptDriver::Solve() {
    BoardInPlay play = ReadyBoard(*this);
    // Words already found are skipped because PlaceOf would refuse them. Find waits for the grid
    // again before each drag, so one word's animation is over before the next begins.
    for (const auto& place : play.board->Places)
        if (!play.board->FoundWords.Contains(Game::NormalizeWord(place.Word))) Find(place.Word);
}

void ScriptDriver::Fail() {
    BoardInPlay play = ReadyBoard(*this);
    const Game::Board& board = *play.board;
    std::vector<std::string> words;
    for (const auto& word : board.UsedWords) words.push_back(Game::NormalizeWord(word));
    // The first short straight run, across, down or diagonal, that is none of the words.
    for (int length : {3, 2}) {
        // Every run of three letters is tried before any run of two.
        for (int row = 0; row < board.RowSize; ++row) {
            for (int col = 0; col < board.ColumnSize; ++col) {
                for (auto [dr, dc] : {std::pair{0, 1}, {1, 0}, {1, 1}}) {
                    // The end cell is counted in: from row 2, column 1, a diagonal run of three
                    // ends at row 4, column 3.
                    Game::Position start{row, col}, end{row + dr * (length - 1), col + dc * (length - 1)};
                    // No direction steps backwards, so only the far edges need a test.
                    if (end.row >= board.RowSize || end.col >= board.ColumnSize) continue;
                    std::u16string run;
                    for (Game::Position cell : Game::LineCells(start, end)) run.push_back(Game::LetterAt(board, cell));
                    if (std::find(words.begin(), words.end(), Game::NormalizeWord(Game::ToUtf8(run))) != words.end())
                        continue;
                    // The count is compared after the drag, since a drag that finds a word after
                    // all would make the command's name untrue.
                    size_t found = board.FoundWords.Count();
                    DragAcross({Game::ToUtf8(run), start, end});
                    if (play.board->FoundWords.Count() != found) throw ScriptFailure("the failing drag found a word");
                    return;
                }
            }
        }
    }
    throw ScriptFailure("every short run of this board spells one of its words");
}

// Rounds to the nearest frame: 0.5 s at 1/60 s a frame is 30 frames, and less than half a frame
// steps none. The hour that the parser allows is 216000 frames, well within an int.
void ScriptDriver::Wait(double seconds) { Frames(static_cast<int>(std::llround(seconds / FRAME))); }

void ScriptDriver::MoveClock(const ClockMove& move) {
    if (!Engine::Clock::IsFake()) throw ScriptFailure("this run keeps the system's clock, which a script cannot move");
    std::int64_t by = move.milliseconds;
    // Turns a set time into a move, as Advance takes only an amount. FromLocal counts in seconds,
    // hence the 1000. The result is negative when the wanted time lies before the clock's present
    // one.
    if (move.localTime) by = Engine::Clock::FromLocal(*move.localTime) * 1000 - Engine::Clock::UnixMilliseconds();
    Engine::Clock::Advance(by);
    Engine::Log::Info("[Script] the clock now reads " + Engine::Clock::Format(Engine::Clock::LocalNow()));
}

void ScriptDriver::Back() { Key(Engine::Key::Escape); }

void ScriptDriver::Disk(const std::string& state) {
    using Engine::StoreDisk;
    StoreDisk::Set(state == "full" ? StoreDisk::State::Full : state == "failing" ? StoreDisk::State::Failing
                                                                                 : StoreDisk::State::Sound);
    Engine::Log::Info("[Script] the disk is now " + state);
}

void ScriptDriver::Screen(Engine::Vector2 pixels) {
    _session.App().ResizeScreen(pixels);
    auto seen = [pixels] {
        return Engine::Device::ScreenWidth() == static_cast<int>(pixels.x) &&
               Engine::Device::ScreenHeight() == static_cast<int>(pixels.y);
    };
    // The new size may not show at once, so up to 60 frames are stepped until the device reports
    // it; a size that never arrives is a failure.
    for (int frame = 0; frame < 60 && !seen(); ++frame) Frame();
    if (!seen())
        throw ScriptFailure("the screen is " + std::to_string(Engine::Device::ScreenWidth()) + "x" +
                            std::to_string(Engine::Device::ScreenHeight()) + ", not the size asked for");
    // One more frame runs with the new size in force before the next command looks at the screen.
    Frame();
    Engine::Log::Info("[Script] screen " + std::to_string(Engine::Device::ScreenWidth()) + "x" +
                      std::to_string(Engine::Device::ScreenHeight()));
}

// Down and up fall into separate frames, as in TapAt, so the key is seen as held for one frame.
void ScriptDriver::Key(Engine::Key key) {
    Engine::App& app = _session.App();
    app.QueueInput([key] { Engine::Input::FeedKeyDown(key); });
    Frame();
    app.QueueInput([key] { Engine::Input::FeedKeyUp(key); });
    Frame();
}

void ScriptDriver::Window(Engine::Device::WindowChange change) {
    // As the window's own events arrive: at the start of a frame, before its input.
    _session.App().QueueInput([change] { Engine::Device::NotifyWindow(change); });
    Frame();
}

void ScriptDriver::State() {
    std::fprintf(_out, "%s\n", StateLine().c_str());
    std::fflush(_out);
}

// Screens are listed in stack order, first opened to last, joined by " > ", the reverse of the
// order in which Lookup searches them. The level reads 0 when none is current.
std::string ScriptDriver::StateLine() const {
    Game::GameController* controller = Game::GameController::Ins();
    int level = controller && controller->CurrentLevel ? controller->CurrentLevel->LevelIndex : 0;
    std::string screens;
    if (UI::ModMenu* menu = UI::ModMenu::Ins())
        for (auto& page : menu->Pages)
            for (auto& group : page->Groups)
                for (auto& item : group->Items)
                    screens += (screens.empty() ? "" : " > ") + (item.Template ? item.Template->path : "?");
    return "state: level " + std::to_string(level) + ", diamonds " + std::to_string(Game::StaticData::DiamondNum()) +
           ", screens " + (screens.empty() ? "(none)" : screens);
}

Vector2 ScriptDriver::PointFor(const std::string& target) const {
    TapPoint point = PointOn(Resolve(target));
    if (!point.reached) throw ScriptFailure(target + " is covered by " + point.coveredBy);
    return point.at;
}

// Does not wait for an idle grid and steps no frame, which lets PageQueries call it in the middle
// of play.
std::pair<Vector2, Vector2> ScriptDriver::WordEnds(const std::string& word) const {
    const Game::WordPlace& place = PlaceOf(word);
    return {CellCentre(place.StartPosition), CellCentre(place.EndPosition)};
}

// Returns the words as the board spells them, though the test for found ones uses the normalised
// form.
std::vector<std::string> ScriptDriver::WordsLeft() const {
    Game::GameController* controller = Game::GameController::Ins();
    if (!controller || !controller->CurrentBoard) throw ScriptFailure("no board is in play");
    std::vector<std::string> left;
    for (const auto& place : controller->CurrentBoard->Places)
        if (!controller->CurrentBoard->FoundWords.Contains(Game::NormalizeWord(place.Word))) left.push_back(place.Word);
    return left;
}

void ScriptDriver::Sounds() {
    // Only the null device keeps a list of what it played, so on any other device the command
    // fails instead of printing an empty list.
    auto* device = dynamic_cast<Engine::NullAudioDevice*>(&Engine::AudioDevice::Current());
    if (!device) throw ScriptFailure("this run plays on the sound card, which keeps no record; use --headless or --offscreen");
    const auto& played = device->Played();
    // A restart brings a fresh device with a record of its own.
    if (_soundsSeen > played.size()) _soundsSeen = 0;
    std::string line;
    // Starts where the last call stopped: with 3 clips seen and 5 played, it prints the fourth and
    // fifth.
    for (size_t i = _soundsSeen; i < played.size(); ++i)
        line += (line.empty() ? "" : ", ") + played[i].clip + (played[i].loop ? " (loop)" : "");
    _soundsSeen = played.size();
    std::fprintf(_out, "sounds: %s\n", line.empty() ? "(none)" : line.c_str());
    std::fflush(_out);
}

void ScriptDriver::Text(const std::string& target) {
    std::fprintf(_out, "text %s: %s\n", target.c_str(), TextOf(target).c_str());
    std::fflush(_out);
}

std::string ScriptDriver::TextOf(const std::string& target) const {
    Object* object = Resolve(target);
    auto* text = object->GetComponent<Engine::Text>();
    // A button usually holds its label in a child, so the object's own text is tried first and
    // then the first one below it.
    if (!text) text = object->GetComponentInChildren<Engine::Text>();
    if (!text) throw ScriptFailure(target + " shows no text");
    return text->text;
}

// An inactive object answers "no", but a name that matches nothing is a failure, so a misspelt
// target is not mistaken for a hidden one.
void ScriptDriver::Shown(const std::string& target) {
    bool sawInactive = false;
    bool shown = Lookup(target, sawInactive) != nullptr;
    if (!shown && !sawInactive) throw ScriptFailure("no object " + target);
    std::fprintf(_out, "shown %s: %s\n", target.c_str(), shown ? "yes" : "no");
    std::fflush(_out);
}

void ScriptDriver::Shot(const std::string& path) {
    Engine::App& app = _session.App();
    // Tested before the screenshot is tried, so that the message gives the real reason and what to
    // use instead.
    if (app.Settings().backend == Engine::AppBackend::Headless)
        throw ScriptFailure("a --headless run draws nothing to save; use --offscreen");
    if (!app.Screenshot(path)) throw ScriptFailure("the frame could not be saved to " + path);
}

void ScriptDriver::Restart() {
    if (!_session.Restart()) throw ScriptFailure("the game did not start again");
    // The size test in Sounds notices a fresh record only while it is shorter than the old count,
    // so the count is set back here as well. The gathered log is kept, so a check after a restart
    // can still match lines from before it.
    _soundsSeen = 0;
    WaitForFirstScreen();
}

void ScriptDriver::ExpectLog(const std::string& fragment) {
    // A script line holds no line break, so a match never spans two log lines.
    if (_logSinceCheck.find(fragment) == std::string::npos)
        throw ScriptFailure("no log line since the last log check contains \"" + fragment + "\"");
    // Cleared only after a match, and wholly, including lines that came after the matching one.
    // Two checks in a row for lines written together therefore fail at the second.
    _logSinceCheck.clear();
}

}  // namespace Wordgrove
