#include "engine/ui/UiDrawer.h"

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTree.h"

namespace Engine {

namespace {

bool HasMask(const Object* o) {
    auto* mask = o->GetComponent<RectMask>();
    return mask && mask->Enabled();
}

}  // namespace

void UiDrawer::Build(World& world, DrawList& list) {
    list.Clear();
    UiLayout::Apply(world);
    for (Canvas* canvas : UiTree::Layers(world)) {
        int pushed = 0;
        if (UiNode root = UiTree::LayerRoot(*canvas); root.clip) {
            list.PushClip(*root.clip);  // masks above a layer of its own still clip it
            ++pushed;
        }
        UiTree::Walk(
            *canvas,
            [&](const UiNode& node) {
                if (node.object != canvas->GetObject() && node.clip && HasMask(node.object)) list.PushClip(*node.clip);
                if (node.alpha > 0)
                    for (auto& component : node.object->Components())
                        if (auto* graphic = ComponentCast<Graphic>(component.get()); graphic && graphic->Enabled())
                            graphic->Populate(list, {node.toScreen, node.rect, node.alpha});
                return true;
            },
            [&](const UiNode& node) {
                if (node.object != canvas->GetObject() && node.clip && HasMask(node.object)) list.PopClip();
            });
        while (pushed-- > 0) list.PopClip();
    }
}

}  // namespace Engine
