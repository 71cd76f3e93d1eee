#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

bool IsAwake(LifeStage s) {
    return s == LifeStage::Awake || s == LifeStage::Enabled || s == LifeStage::Started ||
           s == LifeStage::Disabled;
}

bool IsLive(LifeStage s) {
    return s == LifeStage::Enabled || s == LifeStage::Started;
}

constexpr FrameHook LIST_HOOKS[3] = {FrameHook::FixedUpdate, FrameHook::Update, FrameHook::LateUpdate};

}  // namespace

bool Lifecycle::CanGoLive(const Component* c) {
    return IsAwake(c->_stage) && c->_enabled && c->_node->activeInHierarchy() && !c->IsDestroying();
}

void Lifecycle::Wake(Component* c) {
    c->_stage = LifeStage::Awake;
    c->Awake();
}

void Lifecycle::GoLive(Component* c) {
    if (IsLive(c->_stage)) return;
    c->_stage = c->_stage == LifeStage::Disabled ? LifeStage::Started : LifeStage::Enabled;
    c->_liveSlot = static_cast<int>(_live.size());
    _live.push_back(c);
    FrameHook hooks = c->frameHooks();
    for (int l = 0; l < LIST_COUNT; ++l)
        if (Has(hooks, LIST_HOOKS[l])) {
            c->_hookSlots[l] = static_cast<int>(_lists[l].size());
            _lists[l].push_back(c);
        }
    c->OnEnable();
    if (c->_stage == LifeStage::Enabled && !c->_startQueued) {
        c->_startQueued = true;
        _startQueue.emplace_back(c);
    }
}

void Lifecycle::GoDark(Component* c) {
    if (!IsLive(c->_stage)) return;
    c->_stage = c->_stage == LifeStage::Started ? LifeStage::Disabled : LifeStage::Awake;
    _live[c->_liveSlot] = nullptr;
    c->_liveSlot = -1;
    for (int l = 0; l < LIST_COUNT; ++l)
        if (c->_hookSlots[l] >= 0) {
            _lists[l][c->_hookSlots[l]] = nullptr;
            c->_hookSlots[l] = -1;
        }
    _holes = true;
    c->OnDisable();
}

void Lifecycle::Attached(Node* node, Component* c, FrameHook overridden) {
    c->_node = node;
    if (!Has(c->frameHooks(), overridden))
        Log::Error("component on '" + node->name() +
                   "' overrides per-frame hooks its frameHooks() does not name (" +
                   std::to_string(static_cast<int>(overridden)) + " overridden, " +
                   std::to_string(static_cast<int>(c->frameHooks())) + " named); they are never called");
    c->OnAttached();
    if (_batchDepth > 0) {
        c->_stage = LifeStage::Batched;
        _batched.emplace_back(c);
        return;
    }
    if (node->activeInHierarchy()) NodeActivated(c);
}

void Lifecycle::NodeActivated(Component* c) {
    if (c->_stage == LifeStage::Batched) return;
    if (c->_stage == LifeStage::Attached) Wake(c);
    if (CanGoLive(c)) GoLive(c);
}

void Lifecycle::NodeDeactivated(Component* c) {
    if (c->_stage == LifeStage::Batched) return;
    c->StopAllRoutines();
    GoDark(c);
}

void Lifecycle::EnabledChanged(Component* c) {
    if (c->IsDestroying()) return;
    if (!c->_enabled)
        GoDark(c);
    else if (CanGoLive(c))
        GoLive(c);
}

void Lifecycle::EndAwakeBatch() {
    if (--_batchDepth > 0) return;
    std::vector<Ref<Component>> batch;
    batch.swap(_batched);
    for (auto& ref : batch)
        if (Component* c = ref.Get(); c && c->_stage == LifeStage::Batched) c->_stage = LifeStage::Attached;
    // The whole batch wakes before any of it goes live.
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c || c->_stage != LifeStage::Attached || c->IsDestroying() || !c->_node->activeInHierarchy())
            continue;
        Wake(c);
    }
    for (auto& ref : batch)
        if (Component* c = ref.Get(); c && CanGoLive(c)) GoLive(c);
}

void Lifecycle::RunStarts() {
    // Components enabled inside a Start also start this frame; the bound stops runaway chains.
    for (int round = 0; round < 64 && !_startQueue.empty(); ++round) {
        std::vector<Ref<Component>> queue;
        queue.swap(_startQueue);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            if (c->_stage != LifeStage::Enabled) continue;
            c->_stage = LifeStage::Started;
            c->Start();
        }
    }
}

// Calls one per-frame hook on the started components of its list; the ones that went live while
// it runs are past the end and wait for the next frame.
template <int List>
void Lifecycle::RunList() {
    std::vector<Component*>& list = _lists[List];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || c->_stage != LifeStage::Started) continue;
        if constexpr (List == FIXED_LIST) c->FixedUpdate();
        if constexpr (List == UPDATE_LIST) c->Update();
        if constexpr (List == LATE_LIST) c->LateUpdate();
    }
}

void Lifecycle::RunFixedUpdate() {
    RunList<FIXED_LIST>();
}
void Lifecycle::RunUpdate() {
    RunList<UPDATE_LIST>();
}
void Lifecycle::RunLateUpdate() {
    RunList<LATE_LIST>();
}

void Lifecycle::Compact() {
    if (!_holes) return;
    std::erase(_live, nullptr);
    for (size_t i = 0; i < _live.size(); ++i) _live[i]->_liveSlot = static_cast<int>(i);
    for (int l = 0; l < LIST_COUNT; ++l) {
        std::erase(_lists[l], nullptr);
        for (size_t i = 0; i < _lists[l].size(); ++i) _lists[l][i]->_hookSlots[l] = static_cast<int>(i);
    }
    _holes = false;
}

void Lifecycle::QueueDestroy(Object* o) {
    _destroyQueue.emplace_back(o);
}

void Lifecycle::RunDestroys() {
    for (int round = 0; round < 64 && !_destroyQueue.empty(); ++round) {
        std::vector<Ref<Object>> queue;
        queue.swap(_destroyQueue);
        for (auto& ref : queue) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* n = dynamic_cast<Node*>(o))
                DestroyNow(n);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyNow(c);
        }
    }
}

void Lifecycle::DisableSubtree(Node* node) {
    bool wasActive = node->BeginTeardown();
    for (size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->GetComponentAt(i);
        c->MarkDestroying();
        c->StopAllRoutines();
        if (wasActive) GoDark(c);
    }
    for (size_t i = 0; i < node->childCount(); ++i) DisableSubtree(node->GetChild(i));
}

void Lifecycle::DestroySubtree(Node* node) {
    for (size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->GetComponentAt(i);
        bool wasAwake = IsAwake(c->_stage);
        c->_stage = LifeStage::Destroyed;
        if (wasAwake) c->OnDestroy();
        c->StopAllRoutines();
        c->OnDetaching();
    }
    for (size_t i = 0; i < node->childCount(); ++i) DestroySubtree(node->GetChild(i));
}

void Lifecycle::DestroyNow(Node* node) {
    DisableSubtree(node);
    DestroySubtree(node);
    std::unique_ptr<Node> owned = node->DetachFromOwner();
    owned.reset();
}

void Lifecycle::DestroyNow(Component* c) {
    Node* node = c->_node;
    if (node->IsDestroying()) return;  // the node's own destroy takes it along
    c->MarkDestroying();
    c->StopAllRoutines();
    GoDark(c);
    bool wasAwake = IsAwake(c->_stage);
    c->_stage = LifeStage::Destroyed;
    if (wasAwake) c->OnDestroy();
    c->StopAllRoutines();
    c->OnDetaching();
    node->RemoveComponent(c);
}

template <class F>
void Lifecycle::ForEachLive(F&& f) {
    size_t n = _live.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = _live[i]) f(c);
}

void Lifecycle::NotifyPause(bool paused) {
    ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Lifecycle::NotifyFocus(bool focused) {
    ForEachLive([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Lifecycle::NotifyQuit() {
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace engine
