/*
 * Works out the transparency and pointer state a node inherits, by walking from it to the root on
 * each call, so nothing cached can go stale. A null node gets the neutral answers: 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Node.h"

namespace engine {

float CanvasGroup::AlphaOf(const Node* n) {
    float a = 1.0f;
    for (; n; n = n->parent()) {
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            a *= g->alpha;
            // Returning here also skips groups listed later on this same node, though this group's
            // own alpha is already counted.
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

bool CanvasGroup::InteractableAt(const Node* n) {
    for (; n; n = n->parent()) {
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* n) {
    for (; n; n = n->parent()) {
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
