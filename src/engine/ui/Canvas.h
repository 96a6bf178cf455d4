#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace Engine {

// A layer of UI drawn and hit-tested as a unit. A root canvas covers the screen
// and scales the design size to it; a nested canvas is part of its parent's layer
// unless it overrides sorting, when it becomes a layer of its own.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;     // nested canvases only
    Vector2 referenceResolution{1080, 1920};

    // A root canvas: no canvas above it. Only those fit the screen.
    bool IsRootCanvas() const;
    // Design units to screen pixels: the design size fitted inside the screen.
    float ScaleFactor() const { return _scaleFactor; }
    static float ScaleFactorFor(Vector2 screen, Vector2 reference);
    // The order layers are drawn in: nested canvases that do not override take their root's.
    int EffectiveSortingOrder() const;

    // Sizes a root canvas's object to the screen in design units and scales it up;
    // the UI drawer and the event system do this every frame.
    void FitToScreen(Vector2 screenPixels);
    // The screen the host reports, in pixels.
    static Vector2 ScreenSize();

    void Bind(Fields& f) override;

protected:
    void OnEnable() override;

private:
    float _scaleFactor = 1;
};

}  // namespace Engine
