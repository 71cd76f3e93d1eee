#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// A named set of root nodes. Owned by the SceneManager; roots are owned by their scene.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    size_t rootCount() const { return _roots.size(); }
    // The i-th root in order; nullptr when out of range.
    Node* GetRoot(size_t index) const;
    std::vector<Node*> GetRootNodes() const;
    // The node at "Root/Child/..." (first root with that name, then Node::Find); nullptr when missing.
    Node* Find(std::string_view path) const;

private:
    friend class Node;
    friend class Engine;
    friend class SceneManager;
    std::string _name;
    std::vector<std::unique_ptr<Node>> _roots;
};

}  // namespace engine
