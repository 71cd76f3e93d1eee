#pragma once
#include <vector>

namespace engine {

class Node;

// Orders nodes as a depth-first walk of the scenes meets them: active scene before the
// kept-across-loads scene, then root index and sibling indices from the top.
struct TreeOrder {
    static std::vector<int> Key(const Node* n);
};

}  // namespace engine
