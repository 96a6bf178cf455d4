/*
 * Drives a demo screen: Start gives the grid its cell callbacks and count and hooks up the button,
 * and each press then updates a label, a squeeze of the button and a fill. Each reference is
 * tested before use, so a template may leave some out.
 */
#include "engine/app/SampleScreen.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/templates/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycleGridView.h"
#include "engine/ui/Text.h"

namespace Engine {

void SampleScreen::Bind(Fields& f) {
    f("list", list);
    f("itemTemplate", itemTemplate);
    f("itemCount", itemCount);
    f("button", button);
    f("buttonLabel", buttonLabel);
    f("fill", fill);
}

void SampleScreen::Start() {
    if (auto* grid = list.Get()) {
        // The template reference is copied into the callback, so later changes to itemTemplate do
        // not reach the grid.
        grid->createCell = [tpl = itemTemplate](Object* content) { return tpl.Instantiate(content); };
        grid->bindCell = [](Object* cell, int index) {
            if (auto* label = cell->GetComponentInChildren<Text>(true)) label->text = "Item " + std::to_string(index + 1);
            // Every other row a little darker, so that scrolling shows.
            if (auto* back = cell->GetComponent<Image>())
                back->color = (index / 3) % 2 ? Color::FromBytes(0xE3, 0xF1, 0xE7) : Color::FromBytes(0xFF, 0xF1, 0xDC);
        };
        grid->SetItemCount(itemCount);
    }
    if (auto* b = button.Get()) b->onClick.AddListener([this] { OnPress(); });
}

void SampleScreen::OnPress() {
    ++_presses;
    if (auto* label = buttonLabel.Get()) label->text = "Pressed " + std::to_string(_presses);
    if (auto* b = button.Get()) {
        Object* o = b->GetObject();
        // A press within the 0.24 s of the last squeeze ends that one first; SetTarget below is
        // what lets Kill find it by object.
        Tweens::Kill(o, true);
        o->localScale = {1, 1, 1};
        Tweens::NewSequence().Append(Tweens::Scale(o, 0.92f, 0.08f)).Append(Tweens::Scale(o, 1.0f, 0.16f).SetEase(Ease::OutBack)).SetTarget(o);
    }
    if (auto* image = fill.Get()) {
        Tweens::Kill(image);
        // From 0.1 the presses lead to 0.4, 0.7, 1 and back to 0.1; the 0.99 allows for float
        // rounding.
        float next = image->fillAmount >= 0.99f ? 0.1f : std::min(1.0f, image->fillAmount + 0.3f);
        Tweens::Fill(image, next, 0.4f).SetEase(Ease::OutQuad);
    }
}

}  // namespace Engine
