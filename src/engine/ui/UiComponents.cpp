#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimationProperties.h"
#include "engine/core/Object.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RecycleGridView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

namespace {

float At(const std::vector<float>& v, size_t i, float fallback) { return i < v.size() ? v[i] : fallback; }

// What clips may animate on the UI: an opacity group's alpha before a graphic's, a graphic's
// colour (missing channels keep their value), an image's fill amount.
void RegisterAnimationProperties() {
    AnimationProperties::Register("alpha", [](Object& o, const std::vector<float>& v) {
        if (auto* group = o.GetComponent<CanvasGroup>())
            group->alpha = At(v, 0, group->alpha);
        else if (auto* graphic = o.GetComponent<Graphic>())
            graphic->color.a = At(v, 0, graphic->color.a);
    });
    AnimationProperties::Register("color", [](Object& o, const std::vector<float>& v) {
        if (auto* graphic = o.GetComponent<Graphic>()) {
            Color& c = graphic->color;
            c = {At(v, 0, c.r), At(v, 1, c.g), At(v, 2, c.b), At(v, 3, c.a)};
        }
    });
    AnimationProperties::Register("fill", [](Object& o, const std::vector<float>& v) {
        if (auto* image = o.GetComponent<Image>()) image->fillAmount = std::clamp(At(v, 0, image->fillAmount), 0.0f, 1.0f);
    });
}

}  // namespace

void UiComponents::Register() {
    RegisterAnimationProperties();
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<RectMask>("RectMask");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<RecycleGridView>("RecycleGridView");
    ComponentRegistry::Register<PageView>("PageView");
}

}  // namespace Engine
