#include "engine/ui/UiLayout.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTree.h"

namespace Engine {

void UiLayout::Apply(World& world) {
    UiTree::FitCanvases(world, Canvas::ScreenSize());
    for (size_t i = 0; i < world.RootCount(); ++i) ApplyBelow(world.GetRoot(i));
}

void UiLayout::ApplyBelow(Object* object) {
    if (!object->ActiveInHierarchy()) return;
    for (auto* group : object->GetComponents<LayoutGroup>())
        if (group->Enabled()) group->SetLayout();
    for (size_t i = 0; i < object->ChildCount(); ++i) ApplyBelow(object->GetChild(i));
}

}  // namespace Engine
