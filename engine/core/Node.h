#pragma once
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Scene;

// A 2D affine transform (x' = a*x + c*y + tx, y' = b*x + d*y + ty) plus a depth offset.
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    // this * o (apply o first).
    Matrix2D operator*(const Matrix2D& o) const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector2 TransformVector(Vector2 v) const;
    Matrix2D Inverse() const;
    // Translation * rotation(z degrees) * scale.
    static Matrix2D TRS(Vector3 position, float rotationZ, Vector2 scale);
};

// A scene object: name, tag, active flag, parent, owned ordered children, components and a local
// transform. Created through Node::Create; deleted only by the engine (Destroy is deferred to the end
// of the frame). The transform is 2D: only the z Euler angle rotates; z position is depth.
class Node final : public Object {
public:
    // Creates a node under parent, or as a root of the active scene when parent is null.
    // Requires a live Engine.
    static Node* Create(std::string name = "Node", Node* parent = nullptr);
    ~Node() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Tag, "Untagged" by default.
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // Own active flag and the effective one (this and every ancestor active).
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Changes the own flag; components entering/leaving the active hierarchy get OnEnable/OnDisable
    // (and Awake on first activation); leaving stops their routines.
    void SetActive(bool active);

    // Hierarchy. The parent owns its children in sibling order.
    Node* parent() const { return _parent; }
    // Moves under parent (null: root of this node's scene), last among siblings. With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Node* parent, bool worldPositionStays = true);
    size_t childCount() const { return _children.size(); }
    // The i-th child; nullptr when out of range.
    Node* GetChild(size_t index) const;
    int GetSiblingIndex() const;
    // Moves within the parent's (or scene root) list; the index is clamped.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // The descendant at a path of child names ("A/B/C"); first match at each level, inactive
    // included; nullptr when missing. An empty path is this node.
    Node* Find(std::string_view path) const;
    // The top of this node's hierarchy.
    Node* root() const;
    // The scene that holds this node's root.
    Scene* scene() const;
    // True when this node is other or below it.
    bool IsChildOf(const Node* other) const;

    // Local transform.
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        if (!SameBits(_localPosition, p)) InvalidateWorld();
        _localPosition = p;
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        if (!SameBits(_localScale, s)) InvalidateWorld();
        _localScale = s;
    }
    void SetLocalScale(float uniform) { SetLocalScale(Vector3{uniform, uniform, uniform}); }
    // Euler angles in degrees; z is the 2D rotation (counter-clockwise), x and y are kept as data.
    Vector3 localEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 e) {
        if (!SameBits(_localEuler.z, e.z)) InvalidateWorld();
        _localEuler = e;
    }
    float localRotation() const { return _localEuler.z; }
    void SetLocalRotation(float degrees) {
        if (!SameBits(_localEuler.z, degrees)) InvalidateWorld();
        _localEuler.z = degrees;
    }

    // World transform. The world matrix is cached per node and recomputed from the parent's on the
    // first read after this node, an ancestor or the parent link changed.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    // World z rotation in degrees (sum along the chain).
    float rotation() const;
    void SetRotation(float degrees);
    Vector3 eulerAngles() const;
    Vector3 lossyScale() const;
    Matrix2D localToWorldMatrix() const { return WorldMatrix(); }
    Matrix2D LocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const { return WorldMatrix().TransformPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldMatrix().Inverse().TransformPoint(world);
    }

    // Components. AddComponent constructs T on this node; Awake and OnEnable follow at once when the
    // node is active (or when it first becomes active).
    // A class that overrides FixedUpdate, Update or LateUpdate must name them in frameHooks() (see
    // Component::frameHooks); forgetting the declaration does not compile.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(detail::FrameHooksDeclared<T>(),
                      "this component overrides FixedUpdate, Update or LateUpdate in a class that does not "
                      "also override frameHooks() to name it");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), detail::OverriddenFrameHooks<T>());
        return raw;
    }
    // The first component of type T on this node (including ones being destroyed), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first (this node first); inactive nodes are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This node first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t componentCount() const { return _components.size(); }
    Component* GetComponentAt(size_t index) const {
        return index < _components.size() ? _components[index].get() : nullptr;
    }

private:
    friend class Lifecycle;
    friend class Scene;
    friend class SceneManager;
    explicit Node(std::string name);
    void RequestDestroy() override;
    void Attach(std::unique_ptr<Component> component, FrameHook overridden);
    // Teardown steps for Lifecycle: marks the node destroyed and out of the active hierarchy
    // (returns whether it was in it); deletes one of its components.
    bool BeginTeardown();
    void RemoveComponent(Component* c);
    void UpdateActiveInHierarchy(bool parentActive);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : _children) ch->CollectInChildren(out, includeInactive);
    }
    std::vector<std::unique_ptr<Node>>& SiblingList() const;
    std::unique_ptr<Node> DetachFromOwner();

    // World-matrix cache. Invariant: a stale node has only stale descendants, so invalidation
    // stops at the first node that is already stale and a read walks up only to the first fresh one.
    const Matrix2D& WorldMatrix() const {
        if (_worldStale) RefreshWorld();
        return _world;
    }
    void RefreshWorld() const;
    void InvalidateWorld() {
        if (!_worldStale) InvalidateSubtree();
    }
    void InvalidateSubtree();
    // Bitwise equality: a write of the identical value (the usual layout re-sync) keeps the cache,
    // while +0/-0 or NaN payload changes still count as changes.
    static bool SameBits(float a, float b) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    }
    static bool SameBits(Vector3 a, Vector3 b) {
        return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
    }

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vector3 _localPosition;
    Vector3 _localScale = Vector3::one();
    Vector3 _localEuler;
    mutable Matrix2D _world;
    mutable bool _worldStale = true;
};

template <class T>
T* Component::GetComponent() const {
    return _node->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _node->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _node->GetComponentInParent<T>();
}

}  // namespace engine
