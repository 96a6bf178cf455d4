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
    f("videoSeconds", videoSeconds);
    f("interSeconds", interSeconds);
    f("interCloseAfter", interCloseAfter);
    f("cancelAfter", cancelAfter);
}

void DesktopAdCard::Awake() {
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void DesktopAdCard::Play(Kind kind, bool closeEarly, Done done) {
    _kind = kind;
    _closeEarly = closeEarly;
    _elapsed = 0;
    _done = std::move(done);
    if (auto* hint = rewardHint.Get()) hint->SetActive(kind == Kind::Video);
    Show();
}

void DesktopAdCard::Close() {
    if (!IsPlaying() || !CanClose()) return;
    // An interstitial has been seen once it may be closed; a video only at its end.
    Finish(_kind == Kind::Interstitial);
}

void DesktopAdCard::Update() {
    if (!IsPlaying()) return;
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
