#include "framework/ui/UIPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/ui/IUIPoolBehaviour.h"

namespace framework {

namespace {

template <class F>
void ForEachPoolBehaviour(engine::Node* instance, F&& f) {
    std::vector<engine::Ref<engine::Component>> found;
    for (size_t i = 0; i < instance->componentCount(); ++i)
        if (dynamic_cast<IUIPoolBehaviour*>(instance->GetComponentAt(i)))
            found.emplace_back(instance->GetComponentAt(i));
    for (auto& c : found)
        if (auto* cb = dynamic_cast<IUIPoolBehaviour*>(c.Get())) f(*cb);
}

bool Alive(const engine::Ref<engine::Node>& n) {
    return n && !n->IsDestroying();
}

}  // namespace

std::string UIPool::TemplateName(const engine::Template& tpl) {
    const auto& name = tpl.root()["name"];
    return name.IsString() ? name.AsString() : tpl.name();
}

engine::Node* UIPool::Spawn(const engine::TemplatePtr& tpl) {
    if (!tpl) {
        engine::Log::Error("UIPool: cannot spawn a missing template");
        return nullptr;
    }
    UIPoolObjList& list = _templateToList[tpl];
    engine::Node* instance = nullptr;
    while (!list._despawned.empty()) {
        engine::Ref<engine::Node> next = list._despawned.front();
        list._despawned.pop_front();
        if (Alive(next)) {
            instance = next.Get();
            break;
        }
        engine::Log::Error("生成物体:" + TemplateName(*tpl) +
                           "时出错，回收池中的一个实例为空，你是否手动的销毁了该物体");
    }
    if (!instance) instance = engine::Instantiate(tpl, node());
    if (!instance) return nullptr;
    list._spawned.emplace_back(instance);
    _insToList[instance->InstanceId()] = &list;
    instance->SetActive(true);
    ForEachPoolBehaviour(instance, [](IUIPoolBehaviour& b) { b.OnUISpawned(); });
    return instance;
}

void UIPool::Despawn(engine::Node* instance, bool destroy) {
    if (!instance) return;
    auto it = _insToList.find(instance->InstanceId());
    if (it == _insToList.end()) return;
    UIPoolObjList& list = *it->second;
    std::erase_if(list._spawned,
                  [instance](const engine::Ref<engine::Node>& r) { return r.Get() == instance || !r; });
    if (!destroy) list._despawned.emplace_back(instance);
    _insToList.erase(it);
    ForEachPoolBehaviour(instance, [](IUIPoolBehaviour& b) { b.OnUIDespawn(); });
    if (destroy) {
        engine::Destroy(instance);
    } else {
        instance->SetActive(false);
        instance->SetParent(node(), false);
    }
}

void UIPool::Clean(bool destroy) {
    if (destroy) {
        for (auto& [tpl, list] : _templateToList) {
            for (auto& r : list._spawned)
                if (r) engine::Destroy(r.Get());
            for (auto& r : list._despawned)
                if (r) engine::Destroy(r.Get());
        }
    }
    // Instances that were not destroyed stay in the scene, but a later Despawn of them is ignored.
    _templateToList.clear();
    _insToList.clear();
}

const UIPoolObjList* UIPool::ListOf(const engine::TemplatePtr& tpl) const {
    auto it = _templateToList.find(tpl);
    return it == _templateToList.end() ? nullptr : &it->second;
}

bool UIPool::Holds(const engine::Node* instance) const {
    return instance && _insToList.count(instance->InstanceId()) > 0;
}

}  // namespace framework
