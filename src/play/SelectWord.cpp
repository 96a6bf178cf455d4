#include "play/SelectWord.h"

#include "engine/anim/Animation.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Text.h"

namespace Game {

void SelectWord::Bind(Engine::Fields& f) { f("selectText", selectText); }

void SelectWord::Awake() { _animation = GetComponent<Engine::Animation>(); }

void SelectWord::SetText(const std::string& text) {
    if (selectText) selectText->text = text;
}

void SelectWord::Show() { GetObject()->SetActive(true); }

void SelectWord::Hide() { GetObject()->SetActive(false); }

bool SelectWord::IsPlaying() const { return _animation && _animation->IsPlaying(); }

void SelectWord::FindSuccess(std::function<void()> action) { Play("FindWordSuccess", std::move(action)); }

void SelectWord::FindFail(std::function<void()> action) { Play("FindWordFail", std::move(action)); }

void SelectWord::Play(const std::string& clip, std::function<void()> action) {
    Engine::Routines::Stop(_watcher);
    _action = std::move(action);
    if (_animation) _animation->Play(clip);
    if (IsActiveAndEnabled()) {
        _watcher = Engine::Routines::Start(this, PlayCompleted());
    } else {
        // A hidden banner has nothing to show: finish at once rather than never.
        RunAction();
    }
}

Engine::Routine SelectWord::PlayCompleted() {
    while (IsPlaying()) co_await Engine::NextFrame();
    _watcher = {};
    RunAction();
}

void SelectWord::RunAction() {
    auto action = std::move(_action);
    _action = nullptr;
    if (action) action();
}

void SelectWord::Stop() {
    if (!IsPlaying()) return;
    _animation->Stop();
    Engine::Routines::Stop(_watcher);
    _watcher = {};
    RunAction();
}

void SelectWord::Cancel() {
    if (_animation) _animation->Stop();
    Engine::Routines::Stop(_watcher);
    _watcher = {};
    _action = nullptr;
}

}  // namespace Game
