#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"

namespace engine {

Matrix2D Matrix2D::operator*(const Matrix2D& o) const {
    Matrix2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Vector3 Matrix2D::TransformPoint(Vector3 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
}

Vector2 Matrix2D::TransformVector(Vector2 v) const {
    return {a * v.x + c * v.y, b * v.x + d * v.y};
}

// Inverts the 2x2 part, then carries the translation through it. With scale 2 and tx 10 the result
// has a = 0.5 and tx = -5, so world x 14 maps back to 2. When the determinant is almost zero, as
// with a zero scale, only the translation is undone.
Matrix2D Matrix2D::Inverse() const {
    float det = a * d - b * c;
    Matrix2D r;
    if (std::fabs(det) < 1e-12f) {
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

Matrix2D Matrix2D::TRS(Vector3 position, float rotationZ, Vector2 scale) {
    float rad = rotationZ * Mathf::Deg2Rad;
    // Unrotated nodes are the common case; cos(+-0) = 1 and sin(+-0) = +-0 exactly.
    float cs = 1.0f, sn = rad;
    if (rad != 0.0f) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Matrix2D m;
    // The columns are the rotated and scaled axes. A rotation of 90 degrees with scale (2, 1)
    // gives about a = 0, b = 2, c = -1, d = 0, so the local point (1, 0) lands at (0, 2).
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.tz = position.z;
    return m;
}

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Components go before children so a component's destructor never sees half-deleted children.
    _components.clear();
    _children.clear();
}

Node* Node::Create(std::string name, Node* parent) {
    Engine& engine = Engine::Get();
    std::unique_ptr<Node> owned(new Node(std::move(name)));
    Node* raw = owned.get();
    if (parent) {
        raw->_parent = parent;
        // A new node has its own flag set, so its effective state is simply the parent's.
        raw->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(owned));
    } else {
        Scene& scene = engine.scenes().activeScene();
        raw->_scene = &scene;
        raw->_activeInHierarchy = true;
        scene._roots.push_back(std::move(owned));
    }
    return raw;
}

void Node::RequestDestroy() {
    Engine::Get().lifecycle().QueueDestroy(this);
}

void Node::Attach(std::unique_ptr<Component> component, FrameHook overridden) {
    Lifecycle& life = Engine::Get().lifecycle();
    Component* c = component.get();
    _components.push_back(std::move(component));
    life.Attached(this, c, overridden);
}

bool Node::BeginTeardown() {
    MarkDestroying();
    return std::exchange(_activeInHierarchy, false);
}

void Node::RemoveComponent(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(), [c](auto& p) { return p.get() == c; });
    if (it != _components.end()) _components.erase(it);
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A node being destroyed can still be switched off, but switching it on only records the flag.
    if (IsDestroying() && active) return;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    Lifecycle& life = Engine::Get().lifecycle();
    size_t count = _components.size();
    for (size_t i = 0; i < count && i < _components.size(); ++i) {
        if (_activeInHierarchy != now) break;  // a hook flipped the state again
        if (now)
            life.NodeActivated(_components[i].get());
        else
            life.NodeDeactivated(_components[i].get());
    }
    std::vector<Node*> children;
    children.reserve(_children.size());
    for (auto& ch : _children) children.push_back(ch.get());
    for (Node* ch : children)
        if (ch->_parent == this) ch->UpdateActiveInHierarchy(_activeInHierarchy);
}

std::vector<std::unique_ptr<Node>>& Node::SiblingList() const {
    if (_parent) return _parent->_children;
    return _scene->_roots;
}

// Removes the node from its owning list but leaves _parent and _scene as they were. The list is
// chosen through those links, so this has to run before they are changed, and the caller must set
// them afterwards.
std::unique_ptr<Node> Node::DetachFromOwner() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Node::SetParent: '" + _name + "' cannot be moved below its own descendant");
        return;
    }
    // World values and the scene are read first, since all of them depend on the old chain of
    // parents.
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene* targetScene = scene();
    std::unique_ptr<Node> owned = DetachFromOwner();
    if (parent) {
        _parent = parent;
        _scene = nullptr;
        parent->_children.push_back(std::move(owned));
    } else {
        _parent = nullptr;
        _scene = targetScene;
        targetScene->_roots.push_back(std::move(owned));
    }
    InvalidateWorld();  // a new chain of parents above
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 3 becomes a local scale of 2. For a parent
        // scale of almost zero the world scale is used as the local one, which avoids the
        // division.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        SetLocalScale(Vector3{div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Runs last, so hooks triggered by the move see the final parent and transform.
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

Node* Node::GetChild(size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

int Node::GetSiblingIndex() const {
    auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int from = GetSiblingIndex();
    // The index is the final position, counted after removal: in A B C D, moving A to 2 gives B C
    // A D.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) return;
    std::unique_ptr<Node> owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments are skipped, so "A//B" and "/A/B" find the same node as "A/B".
        if (head.empty()) continue;
        const Node* next = nullptr;
        for (auto& ch : cur->_children)
            if (ch->_name == head) {
                next = ch.get();
                break;
            }
        // The first match at a level is final; a later sibling of the same name isn't tried when
        // the rest of the path is missing.
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::root() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return const_cast<Node*>(n);
}

Scene* Node::scene() const {
    return root()->_scene;
}

bool Node::IsChildOf(const Node* other) const {
    for (const Node* n = this; n; n = n->_parent)
        if (n == other) return true;
    return false;
}

Matrix2D Node::LocalMatrix() const {
    return Matrix2D::TRS(_localPosition, _localEuler.z, {_localScale.x, _localScale.y});
}

void Node::RefreshWorld() const {
    Matrix2D local = LocalMatrix();
    // Reading the parent through WorldMatrix refreshes stale ancestors first, which keeps the rule
    // that a fresh node has no stale ancestor.
    _world = _parent ? _parent->WorldMatrix() * local : local;
    _worldStale = false;
}

void Node::InvalidateSubtree() {
    _worldStale = true;
    for (auto& ch : _children)
        if (!ch->_worldStale) ch->InvalidateSubtree();
}

Vector3 Node::position() const {
    const Matrix2D& m = WorldMatrix();
    return {m.tx, m.ty, m.tz};
}

void Node::SetPosition(Vector3 world) {
    // The parent's inverse matrix turns the world point into the parent's space, where local
    // positions are expressed.
    SetLocalPosition(_parent ? _parent->WorldMatrix().Inverse().TransformPoint(world) : world);
}

// The sum is not wrapped to a full turn: 350 degrees on the parent and 20 here give 370.
// SetRotation subtracts the same kind of sum, so the two agree.
float Node::rotation() const {
    float r = 0;
    for (const Node* n = this; n; n = n->_parent) r += n->_localEuler.z;
    return r;
}

void Node::SetRotation(float degrees) {
    SetLocalRotation(degrees - (_parent ? _parent->rotation() : 0.0f));
}

Vector3 Node::eulerAngles() const {
    Vector3 e;
    for (const Node* n = this; n; n = n->_parent) e += n->_localEuler;
    return e;
}

// Multiplies local scales along the chain and ignores rotation, so a scale of 2 under a parent of
// 3 gives 6 whatever the angles are.
Vector3 Node::lossyScale() const {
    Vector3 s = _localScale;
    for (const Node* p = _parent; p; p = p->_parent) s = Vector3::Scale(s, p->_localScale);
    return s;
}

}  // namespace engine
