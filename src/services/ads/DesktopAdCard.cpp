#include "services/ads/DesktopAdCard.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace GameClient {

void DesktopAdCard::Bind(Engine::Fields& f) {
    f("countdownText", countdownText);
    f("closeButton", closeButton);
    f("rewardHint", rewardHint);
    f("progressFill", progressFill);
    f("leavePanel", leavePanel);
    f("leaveButton", leaveButton);
    f("resumeButton", resumeButton);
    f("videoSeconds", videoSeconds);
    f("interSeconds", interSeconds);
    f("interCloseAfter", interCloseAfter);
    f("cancelAfter", cancelAfter);
}

void DesktopAdCard::Awake() {
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
    if (leaveButton) leaveButton->onClick.AddListener([this] { Leave(); });
    if (resumeButton) resumeButton->onClick.AddListener([this] { Resume(); });
    if (auto* panel = leavePanel.Get()) panel->SetActive(false);
}

void DesktopAdCard::Play(Kind kind, bool closeEarly, Done done) {
    _kind = kind;
    _closeEarly = closeEarly;
    _elapsed = 0;
    _asking = false;
    _done = std::move(done);
    if (auto* hint = rewardHint.Get()) hint->SetActive(kind == Kind::Video);
    if (auto* panel = leavePanel.Get()) panel->SetActive(false);
    Show();
}

void DesktopAdCard::Close() {
    if (!IsPlaying() || !CanClose() || _asking) return;
    // An interstitial has been seen once it may be closed; a video pays only at its end, as
    // an advert network's player says before it lets the video go.
    if (_kind == Kind::Interstitial) {
        Finish(true);
        return;
    }
    if (!leavePanel) {
        Finish(false);
        return;
    }
    _asking = true;
    leavePanel->SetActive(true);
}

void DesktopAdCard::Leave() {
    if (!IsPlaying()) return;
    _asking = false;
    Finish(false);
}

void DesktopAdCard::Resume() {
    if (!IsPlaying() || !_asking) return;
    _asking = false;
    if (auto* panel = leavePanel.Get()) panel->SetActive(false);
}

void DesktopAdCard::Update() {
    if (!IsPlaying()) return;
    if (_asking) {
        // The simulated player who closes early means it.
        if (_closeEarly) Leave();
        return;
    }
    _elapsed += Engine::Time::UnscaledDeltaTime();
    if (_elapsed >= Duration()) {
        _elapsed = Duration();
        Show();
        Finish(true);
        return;
    }
    Show();
    float closesAt = _kind == Kind::Video ? cancelAfter : interCloseAfter;
    if (_closeEarly && _elapsed >= closesAt) Close();
}

void DesktopAdCard::Show() {
    int left = static_cast<int>(std::ceil(std::max(0.0f, Duration() - _elapsed)));
    if (auto* text = countdownText.Get()) text->text = std::to_string(left);
    if (auto* button = closeButton.Get()) button->GetObject()->SetActive(CanClose());
    if (Engine::Object* fill = progressFill.Get(); fill && fill->Parent()) {
        float whole = fill->Parent()->RectSize().x;
        float fraction = Duration() > 0 ? std::min(1.0f, _elapsed / Duration()) : 1.0f;
        fill->SetSize({whole * fraction, fill->RectSize().y});
    }
}

void DesktopAdCard::Finish(bool watched) {
    Done done = std::move(_done);
    _done = nullptr;
    Engine::Object::Destroy(GetObject());
    if (done) done(watched);
}

void DesktopAdCard::OnDestroy() {
    // Taken away with its scene: the advert still has to end for whoever waits on it.
    if (_done) {
        Done done = std::move(_done);
        _done = nullptr;
        done(false);
    }
}

}  // namespace GameClient
