#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Engine;
class Node;

// Progress of an asynchronous load; completes on the main loop.
class AsyncOperation {
public:
    bool isDone() const { return _done; }
    // 0 until the load has happened, then 1.
    float progress() const { return _done ? 1.0f : 0.0f; }
    // Runs cb when the load completes (at once when it already has).
    void OnCompleted(std::function<void()> cb);

private:
    friend class SceneManager;
    void Finish();
    bool _done = false;
    std::vector<std::function<void()>> _callbacks;
};

// Named scenes built by registered builders, the active scene, and the kept-across-loads scene.
class SceneManager {
public:
    // Builds the nodes of a scene; runs inside an awake batch (Awake follows once all nodes exist).
    using Builder = std::function<void(Scene&)>;
    // The name of the scene that holds objects kept across loads.
    static constexpr const char* PERSISTENT_SCENE = "DontDestroyOnLoad";

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Registers (or replaces) the builder of a scene name.
    void Register(std::string name, Builder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the active scene: its nodes are destroyed and the named scene is built. During a
    // frame the switch happens at the end of that frame; between frames at once. Unknown names log
    // an error and return false.
    bool LoadScene(std::string_view name);
    // Like LoadScene, but the switch happens at the end of the next frame; the operation then completes.
    // Unknown names log an error and return an operation that never completes.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    Scene& activeScene() { return *_active; }
    Scene& persistentScene() { return *_persistent; }
    // Moves the root of node's hierarchy into the kept-across-loads scene.
    void DontDestroyOnLoad(Node* node);
    // Searches the active scene, then the persistent one (see Scene::Find).
    Node* Find(std::string_view path) const;

private:
    friend class Engine;
    struct Pending {
        std::string name;
        int frame;
        std::shared_ptr<AsyncOperation> op;
    };
    void DoLoad(const std::string& name);
    void ProcessPending(int frame);
    void UnloadAll();

    Engine& _engine;
    std::map<std::string, Builder, std::less<>> _builders;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<Pending> _pending;
};

}  // namespace engine
