#include "engine/core/SceneManager.h"

#include "engine/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> cb) {
    // An empty function is dropped here, since calling it in Finish would throw.
    if (!cb) return;
    if (_done)
        cb();
    else
        _callbacks.push_back(std::move(cb));
}

void AsyncOperation::Finish() {
    // Set before the callbacks run, so one that calls OnCompleted again has its function run at
    // once. The list is moved out first, so the loop does not walk a member that could change.
    _done = true;
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& cb : callbacks) cb();
}

SceneManager::SceneManager(Engine& engine)
    : _engine(engine),
      _active(std::make_unique<Scene>("")),
      _persistent(std::make_unique<Scene>(PERSISTENT_SCENE)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    // The map compares with std::less<>, so a string_view is looked up without building a string.
    return _builders.find(name) != _builders.end();
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("SceneManager: unknown scene '" + std::string(name) + "'");
        return false;
    }
    // Frame 0 is not later than any non-negative frame number, so the next ProcessPending call
    // takes this entry.
    if (_engine.inFrame())
        _pending.push_back({std::string(name), 0, nullptr});
    else
        DoLoad(std::string(name));
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Log::Error("SceneManager: unknown scene '" + std::string(name) + "'");
        return op;
    }
    // The switch happens at the end of the first frame that begins after this call.
    int frame = _engine.clock().frameCount() + (_engine.inFrame() ? 1 : 0);
    // With a frame count of 7, a call inside a frame stores 8 and a call between frames stores 7.
    _pending.push_back({std::string(name), frame, op});
    return op;
}

void SceneManager::ProcessPending(int frame) {
    for (size_t i = 0; i < _pending.size();) {
        if (_pending[i].frame > frame) {
            ++i;
            continue;
        }
        // Moved out and erased before loading, because a builder may queue further loads and
        // reallocate the list. The index stays put, as the next entry slides into this slot, and
        // entries added meanwhile are examined in the same pass.
        Pending p = std::move(_pending[i]);
        _pending.erase(_pending.begin() + static_cast<long>(i));
        DoLoad(p.name);
        if (p.op) p.op->Finish();
    }
}

void SceneManager::DoLoad(const std::string& name) {
    auto it = _builders.find(name);
    if (it == _builders.end()) return;
    Builder builder = it->second;  // a copy: the builder may register scenes
    while (_active->rootCount() > 0)
        _engine.lifecycle().DestroyNow(_active->GetRoot(_active->rootCount() - 1));
    _active = std::make_unique<Scene>(name);
    Engine::AwakeBatch batch(_engine);
    builder(*_active);
}

void SceneManager::UnloadAll() {
    for (Scene* s : {_active.get(), _persistent.get()})
        while (s->rootCount() > 0) _engine.lifecycle().DestroyNow(s->GetRoot(s->rootCount() - 1));
    _pending.clear();
}

void SceneManager::DontDestroyOnLoad(Node* node) {
    if (!node) return;
    Node* root = node->root();
    if (root->_scene == _persistent.get()) return;
    auto& roots = root->_scene->_roots;
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i].get() != root) continue;
        // Ownership is taken before the erase, which would otherwise delete the node. The node
        // then joins the end of the persistent roots.
        std::unique_ptr<Node> owned = std::move(roots[i]);
        roots.erase(roots.begin() + static_cast<long>(i));
        root->_scene = _persistent.get();
        _persistent->_roots.push_back(std::move(owned));
        return;
    }
}

Node* SceneManager::Find(std::string_view path) const {
    if (Node* n = _active->Find(path)) return n;
    return _persistent->Find(path);
}

}  // namespace engine
