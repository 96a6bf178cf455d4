#include "ui/widgets/ScreenFit.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/templates/Fields.h"
#include "engine/ui/Canvas.h"
#include "ui/widgets/FullScreen.h"

namespace UI {

namespace {

std::string Number(float v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

void ShowEdge(Engine::Object* edge, bool show) {
    if (edge) edge->SetActive(show);
}

}  // namespace

void ScreenFit::Bind(Engine::Fields& f) {
    f("Canvas", Canvas);
    f("Tall", Tall);
    f("Wide", Wide);
    f("BottomMargin", BottomMargin);
    f("GameArea", GameArea);
    f("SafeArea", SafeArea);
    f("LeftEdge", LeftEdge);
    f("RightEdge", RightEdge);
    f("TopEdge", TopEdge);
    f("BottomEdge", BottomEdge);
}

void ScreenFit::Awake() {
    Instance() = this;
    if (!Canvas) Canvas = GetComponent<Engine::Canvas>();
}

void ScreenFit::OnDestroy() {
    if (Instance().Get() == this) Instance().Reset();
}

// The canvas sizes itself during the frame, so the first layout waits a frame.
void ScreenFit::OnEnable() { _pending = true; }

void ScreenFit::Update() {
    Engine::Vector2 rectSize = GetObject()->RectSize();
    if (_pending || rectSize != _lastRectSize) {
        _pending = false;
        _lastRectSize = rectSize;
        Layout();
    }
}

bool ScreenFit::Check() const {
    if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return false;
    if (Tall.x <= 0 || Wide.x <= 0) return false;
    if (Tall.y / Tall.x < Wide.y / Wide.x) {
        Engine::Log::Error("ScreenFit: Tall rate < Wide rate!");
        return false;
    }
    return true;
}

Engine::Vector2 ScreenFit::GetMainGameViewSize() {
    return {static_cast<float>(Engine::Device::ScreenWidth()), static_cast<float>(Engine::Device::ScreenHeight())};
}

void ScreenFit::Layout() {
    Engine::Vector2 screen = GetMainGameViewSize();
    if (!Check() || screen == lastSize || screen.x <= 0 || screen.y <= 0) return;
    lastSize = screen;
    Engine::Log::Info("ScreenFit: " + Number(screen.x) + " x " + Number(screen.y));

    ShowEdge(LeftEdge.Get(), false);
    ShowEdge(RightEdge.Get(), false);
    ShowEdge(TopEdge.Get(), false);
    ShowEdge(BottomEdge.Get(), false);

    Engine::Vector2 design = Canvas->referenceResolution;
    float scale = 0;
    Engine::Vector2 area;
    if (screen.y / screen.x > design.y / design.x) {
        scale = design.x / screen.x;
        area = screen * scale;
        float ratio = Tall.y / Tall.x;
        if (screen.y / screen.x >= ratio) {
            float bar = std::ceil((area.y - ratio * area.x) * 0.5f);
            for (Engine::Object* edge : {TopEdge.Get(), BottomEdge.Get()}) {
                edge->SetSize({edge->RectSize().x, bar});
                edge->SetActive(true);
            }
            area = {area.x, ratio * area.x};
        }
    } else {
        scale = design.y / screen.y;
        area = screen * scale;
        float ratio = Wide.y / Wide.x;
        if (screen.y / screen.x < ratio) {
            float bar = std::ceil((area.x - area.y / ratio) * 0.5f);
            for (Engine::Object* edge : {LeftEdge.Get(), RightEdge.Get()}) {
                edge->SetSize({bar, edge->RectSize().y});
                edge->SetActive(true);
            }
            area = {area.y / ratio, area.y};
        }
    }
    GameArea->SetSize(area);
    FitSafeArea(scale);
    // Whatever covers the fitted screen follows in this same frame, not the next.
    for (FullScreen* cover : GetObject()->GetComponentsInChildren<FullScreen>()) cover->Fit();
}

void ScreenFit::FitSafeArea(float scale) {
    Engine::Object* safe = SafeArea.Get();
    if (!safe) return;
    Engine::Vector2 area = GameArea->RectSize();
    Engine::Rect gameRect{-area.x / 2, -area.y / 2, area.x, area.y};
    Engine::Rect r = GetSafeAreaRect(scale, gameRect);
    Engine::Vector2 design = Canvas->referenceResolution;
    safe->anchorMin = safe->anchorMax = {0.5f, 0.5f};
    safe->pivot = {0.5f, 0.5f};
    safe->anchoredPosition = r.Center();
    if (r.width >= design.x && r.height >= design.y) {
        safe->localScale = {1, 1, 1};
        safe->SetSize(r.Size());
        return;
    }
    float wr = r.width / design.x;
    float hr = r.height / design.y;
    if (wr <= 0 || hr <= 0) {
        // No usable safe area: keep the design size rather than collapse the UI.
        safe->localScale = {1, 1, 1};
        safe->SetSize(design);
        return;
    }
    if (wr < hr) {
        safe->localScale = {wr, wr, 1};
        safe->SetSize({design.x, r.height / wr});
    } else {
        safe->localScale = {hr, hr, 1};
        safe->SetSize({r.width / hr, design.y});
    }
}

Engine::Rect ScreenFit::GetSafeAreaRect(float scale, const Engine::Rect& gameRect) const {
    Engine::Rect safe = Engine::Device::SafeArea();
    Engine::Log::Info("SafeArea: (x:" + Number(safe.x) + ", y:" + Number(safe.y) + ", width:" + Number(safe.width) +
                      ", height:" + Number(safe.height) + ")");
    if (!BottomMargin && safe.y > 0) {
        safe.height += safe.y;
        safe.y = 0;
    }
    Engine::Vector2 screen = GetMainGameViewSize();
    Engine::Rect design{(safe.x - screen.x / 2) * scale, (safe.y - screen.y / 2) * scale, safe.width * scale,
                        safe.height * scale};
    Engine::Rect overlap = Engine::Rect::Intersect(design, gameRect);
    if (overlap.width <= 0 || overlap.height <= 0) return {};
    return overlap;
}

}  // namespace UI
