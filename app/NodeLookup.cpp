#include "app/NodeLookup.h"

#include <deque>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {

std::vector<engine::Node*> Roots() {
    std::vector<engine::Node*> roots;
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return roots;
    for (engine::Scene* s : {&eng->scenes().activeScene(), &eng->scenes().persistentScene()})
        for (engine::Node* n : s->GetRootNodes()) roots.push_back(n);
    return roots;
}

// The child a path segment names: "name" is the first child of that name, "name[k]" the k-th
// (from 0) among the children of that name. Null when there is none.
engine::Node* Child(engine::Node* parent, std::string_view segment) {
    std::string_view name = segment;
    size_t index = 0;
    if (segment.size() > 3 && segment.back() == ']') {
        size_t open = segment.rfind('[');
        std::string_view digits = open == std::string_view::npos
                                      ? std::string_view()
                                      : segment.substr(open + 1, segment.size() - open - 2);
        bool number = !digits.empty() && digits.size() <= 6 &&
                      digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (number && open > 0) {
            name = segment.substr(0, open);
            index = 0;
            for (char c : digits) index = index * 10 + static_cast<size_t>(c - '0');
        }
    }
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::Node* c = parent->GetChild(i);
        if (c->name() == name && index-- == 0) return c;
    }
    return nullptr;
}

// Down from start by the "/"-separated child segments of path.
engine::Node* Descend(engine::Node* start, std::string_view path) {
    engine::Node* n = start;
    while (n && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (!segment.empty()) n = Child(n, segment);
    }
    return n;
}

}  // namespace

engine::Node* NodeLookup::Find(std::string_view path) {
    while (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    auto descend = [rest](engine::Node* start) -> engine::Node* { return Descend(start, rest); };
    std::vector<engine::Node*> roots = Roots();
    for (engine::Node* r : roots)
        if (r->name() == first)
            if (engine::Node* n = descend(r)) return n;
    std::deque<engine::Node*> queue(roots.begin(), roots.end());
    while (!queue.empty()) {
        engine::Node* n = queue.front();
        queue.pop_front();
        if (n->name() == first)
            if (engine::Node* hit = descend(n)) return hit;
        for (size_t i = 0; i < n->childCount(); ++i) queue.push_back(n->GetChild(i));
    }
    return nullptr;
}

std::string NodeLookup::PathOf(const engine::Node* node) {
    std::string path;
    for (const engine::Node* n = node; n; n = n->parent())
        path = n->name() + (path.empty() ? "" : "/" + path);
    return path;
}

std::optional<engine::Vector2> NodeLookup::WorldToScreen(engine::Vector2 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0.0f});
    return engine::Vector2{s.x, s.y};
}

std::optional<engine::Vector2> NodeLookup::ScreenPoint(engine::Node* node) {
    if (!node) return std::nullopt;
    if (auto* rt = node->GetComponent<engine::RectTransform>()) {
        engine::Canvas* root = nullptr;
        // Each hit replaces the last, so root ends as the topmost canvas on the way up, not the
        // nearest one.
        for (engine::Node* n = node; n; n = n->parent())
            if (auto* c = n->GetComponent<engine::Canvas>()) root = c;
        if (root) {
            // Layout has to run before the corners are read, or the point could come from an
            // outdated rectangle.
            engine::Canvas::UpdateAllLayouts();
            auto corners = rt->CanvasCorners();
            // Half the sum of two opposite corners is the centre: (0,0) and (100,40) give (50,20).
            return root->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
        }
    }
    engine::Vector3 p = node->position();
    return WorldToScreen({p.x, p.y});
}

}  // namespace app
