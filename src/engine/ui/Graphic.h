#pragma once

#include "engine/core/Affine2.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace Engine {

class DrawList;

// Where a graphic is drawn: its rectangle in local space, the map to the screen
// and the opacity its canvas groups leave it.
struct GraphicContext {
    Affine2 toScreen;
    Rect rect;
    float alpha = 1;
};

// Something drawn on a canvas, and a target for the pointer when raycastTarget is set.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied over color by buttons and toggles for their pressed and disabled looks.
    Color tint = Color::White();

    virtual void Populate(DrawList& list, const GraphicContext& context) = 0;
    // A finer hit test inside the rectangle (local space); the rectangle itself by default.
    virtual bool IsRaycastLocationValid(Vector2 /*local*/) const { return true; }

    void SetAlpha(float a) { color.a = a; }
    void Bind(Fields& f) override;

protected:
    Color FinalColor(const GraphicContext& context) const {
        Color c = color * tint;
        return c.WithAlpha(c.a * context.alpha);
    }
};

}  // namespace Engine
