#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "client/BaseModule.h"
#include "engine/core/Component.h"

namespace client {

class ClientConfig;
class NativeModule;
class EventModule;
class AdsModule;
class AnalytcsModule;
class LoginModule;
class IAPModule;
class NotificationModule;
class WordFilterModule;

// The one long-lived client: owns the configuration and the eight service modules. Lives on its
// own scene object "Client" kept across scene loads. Main thread only.
class Client : public engine::Component {
public:
    Client();
    ~Client() override;

    // The client made by Create, or null once that client is destroyed.
    static Client* Ins() { return _ins; }
    // True only when a client exists and has finished starting.
    static bool IsInited() { return _ins != nullptr && _ins->Inited; }
    // Makes the object "Client" kept across loads, adds the client (which loads its configuration)
    // and stores it in Ins. Needs a live engine.
    static Client* Create();

    // Adds the modules in their fixed order and starts them one after another; each waits for the
    // previous one to call back. Then Ready runs on all, cb runs, and Inited becomes true.
    void Init(std::function<void()> cb = nullptr);
    // Tears every scene down, including this client, and loads the scene "Splash".
    void RestartGame();
    // Destroys the client's scene object (at the end of the frame).
    void Destroy();
    // Runs task one frame from now on this client's object; dropped if the client goes first.
    void RunNextFrame(std::function<void()> task);

    // True once every module has started and been made ready.
    bool Inited = false;
    // The modules in start order (owned by the client).
    std::vector<BaseModule*> modList;
    // The client configuration, loaded when the client is made.
    std::unique_ptr<ClientConfig> Config;
    NativeModule* Native = nullptr;
    EventModule* Event = nullptr;
    AdsModule* Ads = nullptr;
    AnalytcsModule* Analytcs = nullptr;
    LoginModule* Login = nullptr;
    IAPModule* IAP = nullptr;
    NotificationModule* Notification = nullptr;
    WordFilterModule* WordFilter = nullptr;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    template <class T>
    void AddModule(T*& field);
    void InitNext(size_t index, std::shared_ptr<std::function<void()>> done);
    std::vector<std::unique_ptr<BaseModule>> _owned;
    int _hook = 0;
    static Client* _ins;
};

}  // namespace client
