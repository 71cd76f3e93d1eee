/*
 * Gives access to a scene's root nodes by index, as a list of plain pointers, or by a
 * slash-separated path.
 */
#include "engine/core/Scene.h"

#include "engine/core/Node.h"

namespace engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}
// Defined here, where Node is a complete type, because destroying the roots needs it.
Scene::~Scene() = default;

Node* Scene::GetRoot(size_t index) const {
    return index < _roots.size() ? _roots[index].get() : nullptr;
}

std::vector<Node*> Scene::GetRootNodes() const {
    std::vector<Node*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

// "A/B/C" looks for root "A" and passes "B/C" to its Find; "A" and "A/" both return the root
// itself.
Node* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& r : _roots)
        if (r->name() == head) return rest.empty() ? r.get() : r->Find(rest);
    return nullptr;
}

}  // namespace engine
