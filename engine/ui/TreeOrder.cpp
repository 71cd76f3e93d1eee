/*
 * Builds a key by climbing from a node to its root, for lexicographic comparison; a parent's key
 * is a prefix of its children's, so it sorts first.
 */
#include "engine/ui/TreeOrder.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

std::vector<int> TreeOrder::Key(const Node* n) {
    std::vector<int> key;
    const Node* top = n;
    for (; n; n = n->parent()) {
        top = n;
        key.push_back(n->GetSiblingIndex());
    }
    Scene* sc = top ? top->scene() : nullptr;
    // Pushed last so it leads after the reverse: child 2 of root 1 gives {0, 1, 2}.
    key.push_back(sc && sc->name() == SceneManager::PERSISTENT_SCENE ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace engine
