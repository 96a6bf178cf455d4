#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Fades a subtree and switches its pointer handling as one.
class CanvasGroup : public Component {
public:
    float alpha = 1;             // multiplies down the tree
    bool interactable = true;    // buttons and toggles below ignore presses when false
    bool blocksRaycasts = true;  // false: the subtree is invisible to the pointer
    bool ignoreParentGroups = false;

    void Bind(Fields& f) override;
};

}  // namespace Engine
