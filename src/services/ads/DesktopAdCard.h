#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace GameClient {

// The full-screen advert of the desktop stand-in: a house advert with a countdown
// and a close button, over everything. A video watched to the end counts as
// watched; closed before, it first asks whether to lose the reward, and stands
// still while it asks. An interstitial offers its close button after a few seconds.
// The card runs on real time, since interstitials stop the game's clock.
class DesktopAdCard : public Engine::Component {
public:
    enum class Kind { Video, Interstitial };
    // watched: a video ran to its end; an interstitial was on screen.
    using Done = std::function<void(bool watched)>;

    Engine::Ref<Engine::Text> countdownText;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Object> rewardHint;    // shown for videos only
    Engine::Ref<Engine::Object> progressFill;  // its width follows the time shown
    // "Close and lose the reward?", with its two answers.
    Engine::Ref<Engine::Object> leavePanel;
    Engine::Ref<Engine::Button> leaveButton, resumeButton;
    float videoSeconds = 5;
    float interSeconds = 5;
    float interCloseAfter = 3;
    float cancelAfter = 1;  // when the simulated player closes a video early

    // closeEarly: the simulated player closes the card as soon as it can.
    void Play(Kind kind, bool closeEarly, Done done);
    // The close button: early for a video it asks first; an interstitial closes once it may.
    void Close();
    // The answers to the question: the video closed without its reward, or played on.
    void Leave();
    void Resume();
    bool IsAsking() const { return _asking; }

    Kind GetKind() const { return _kind; }
    float Duration() const { return _kind == Kind::Video ? videoSeconds : interSeconds; }
    float Elapsed() const { return _elapsed; }
    bool IsPlaying() const { return static_cast<bool>(_done); }

    void Bind(Engine::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show();
    void Finish(bool watched);
    bool CanClose() const { return _kind == Kind::Video || _elapsed >= interCloseAfter; }

    Kind _kind = Kind::Video;
    bool _closeEarly = false;
    bool _asking = false;
    float _elapsed = 0;
    Done _done;
};

}  // namespace GameClient
