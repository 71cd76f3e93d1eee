#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/template/Template.h"

namespace framework {

// The instances of one template: those in use (spawn order) and hidden ones for reuse (oldest first).
class UIPoolObjList {
public:
    size_t SpawnedCount() const { return _spawned.size(); }
    size_t DespawnedCount() const { return _despawned.size(); }

private:
    friend class UIPool;
    std::vector<engine::Ref<engine::Node>> _spawned;
    std::deque<engine::Ref<engine::Node>> _despawned;
};

// Instances of templates kept by template: a despawned instance is hidden under the pool's own
// object and handed out again first-in, first-out. Main thread only.
class UIPool : public engine::Component {
public:
    // An active instance of tpl: the oldest hidden one still alive (an instance destroyed behind the
    // pool's back is skipped with an error line), else a new one built under the pool's object.
    // Pool-callback components of the instance's root then get OnUISpawned. Null (after an error
    // line) when tpl is null.
    engine::Node* Spawn(const engine::TemplatePtr& tpl);
    // Takes an instance back: OnUIDespawn, then destroyed or deactivated and parked under the
    // pool's object for reuse. Null or unknown instances are ignored.
    void Despawn(engine::Node* instance, bool destroy);
    // Forgets every instance (destroying them when asked) without callbacks.
    void Clean(bool destroy);

    // The object list of a template, or null before its first Spawn.
    const UIPoolObjList* ListOf(const engine::TemplatePtr& tpl) const;
    // True when the instance is in use from this pool.
    bool Holds(const engine::Node* instance) const;
    // The name a template's instances get (its root's "name", else the template's own name).
    static std::string TemplateName(const engine::Template& tpl);

private:
    std::map<engine::TemplatePtr, UIPoolObjList> _templateToList;
    std::unordered_map<uint64_t, UIPoolObjList*> _insToList;
};

}  // namespace framework
