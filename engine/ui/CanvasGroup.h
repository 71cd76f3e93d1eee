#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Node;

// Transparency and pointer switches for a whole subtree. Alphas multiply down the tree; a group
// that is not interactable makes every control below it ignore presses; one that does not block
// raycasts lets the pointer through its graphics. As a colour target only alpha is used.
class CanvasGroup : public Component, public IColorTarget {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up: groups above this one do not apply.
    bool ignoreParentGroups = false;

    Color GetColor() const override { return {1, 1, 1, alpha}; }
    void SetColor(const Color& c) override { alpha = c.a; }

    // Product of the alphas of the enabled groups at and above n.
    static float AlphaOf(const Node* n);
    // False when an enabled group at or above n is not interactable.
    static bool InteractableAt(const Node* n);
    // False when an enabled group at or above n does not block raycasts.
    static bool BlocksRaycastsAt(const Node* n);
};

}  // namespace engine
