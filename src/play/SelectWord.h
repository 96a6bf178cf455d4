#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Routines.h"

namespace Engine {
class Animation;
class Text;
}  // namespace Engine

namespace Game {

// The banner over the grid: the letters under the finger, then a short success or
// failure clip ("FindWordSuccess", "FindWordFail") after each release.
class SelectWord : public Engine::Component {
public:
    Engine::Ref<Engine::Text> selectText;

    void SetText(const std::string& text);
    void Show();
    void Hide();

    // Plays the clip and runs action once when it has finished.
    void FindSuccess(std::function<void()> action);
    void FindFail(std::function<void()> action);
    // Cuts a playing clip short: its action runs now, exactly once. Nothing when idle.
    void Stop();
    // Drops a playing clip and its action without running it (a new board replaces the old).
    void Cancel();
    bool IsPlaying() const;

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;

private:
    void Play(const std::string& clip, std::function<void()> action);
    Engine::Routine PlayCompleted();
    void RunAction();

    Engine::Ref<Engine::Animation> _animation;
    std::function<void()> _action;
    Engine::RoutineId _watcher;
};

}  // namespace Game
