#include "client/Client.h"

#include <string>

#include "client/ClientConfig.h"
#include "client/EventModule.h"
#include "client/ServiceBases.h"
#include "client/ads/AdsModule.h"
#include "client/analytics/AnalytcsModule.h"
#include "client/iap/IAPModule.h"
#include "client/login/LoginModule.h"
#include "client/native/NativeModule.h"
#include "client/notification/NotificationModule.h"
#include "client/wordfilter/WordFilterModule.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/resources/HttpManager.h"

namespace client {

Client* Client::_ins = nullptr;

Client::Client() = default;
Client::~Client() = default;

Client* Client::Create() {
    engine::Engine& eng = engine::Engine::Get();
    engine::Node* node = engine::Node::Create("Client");
    eng.scenes().DontDestroyOnLoad(node);
    Client* client = node->AddComponent<Client>();
    // Set only after AddComponent returns, so code run from Awake can't count on Ins() finding
    // this client.
    _ins = client;
    return client;
}

void Client::Awake() {
    Config = ClientConfig::Load();
    // The desktop's settings switch turns TV mode on over the packaged configuration.
    if (ServiceBases::Current().tvMode) Config->TVMode = true;
    // The web layer runs from the first frame: reachability is probed before any module asks.
    framework::HttpManager::Ins();
    _hook = engine::Engine::Get().AddFrameHook(engine::FramePhase::BeginFrame,
                                               [] { NativeModule::PumpHostQueue(); });
}

template <class T>
void Client::AddModule(T*& field) {
    auto mod = std::make_unique<T>();
    // field and modList hold plain pointers; _owned keeps the module alive until the client is
    // destructed, so both stay usable throughout OnDestroy.
    field = mod.get();
    modList.push_back(mod.get());
    _owned.push_back(std::move(mod));
}

void Client::Init(std::function<void()> cb) {
    // A filled list marks start-up as begun, even when unfinished. The cb of a repeated call is
    // dropped without being called.
    if (!modList.empty()) {
        engine::Log::Warning("[Client] Init called again; ignored");
        return;
    }
    engine::Log::Info("客户端开始初始化");
    AddModule(Native);
    AddModule(Event);
    AddModule(Ads);
    AddModule(Analytcs);
    AddModule(Login);
    AddModule(IAP);
    AddModule(Notification);
    AddModule(WordFilter);
    InitNext(0, std::make_shared<std::function<void()>>(std::move(cb)));
}

// With eight modules, index runs from 0 to 7 and the call with 8 finishes start-up. A module that
// answers at once makes the next call nest inside its own Init.
void Client::InitNext(size_t index, std::shared_ptr<std::function<void()>> done) {
    if (index == modList.size()) {
        for (BaseModule* m : modList) m->Ready();
        engine::Log::Info("客户端初始化结束");
        // Inited is still false here, so IsInited() gives false inside this callback.
        if (*done) (*done)();
        Inited = true;
        return;
    }
    // A module answers once; a second call of its callback must not start the next module again.
    auto answered = std::make_shared<bool>(false);
    // An answer may arrive after the client is gone; the Ref then gives null and the chain ends.
    engine::Ref<Client> self(this);
    modList[index]->Init([self, index, done, answered] {
        if (*answered) return;
        *answered = true;
        if (Client* c = self.Get()) c->InitNext(index + 1, done);
    });
}

namespace {
// task is taken by value so that it lives in the coroutine's frame across the wait; a reference
// could dangle by then.
engine::Routine RunAfterOneFrame(std::function<void()> task) {
    co_await engine::NextFrame();
    task();
}
}  // namespace

void Client::RunNextFrame(std::function<void()> task) {
    if (!task) return;
    StartRoutine(RunAfterOneFrame(std::move(task)));
}

void Client::OnApplicationPause(bool paused) {
    if (!IsInited() || Notification == nullptr) return;
    if (paused)
        Notification->Register();
    else
        Notification->Clean();
}

void Client::OnDestroy() {
    // Modules are told first, before _ins is cleared, so they can still reach the client through
    // Ins().
    for (BaseModule* m : modList) m->Destroy();
    if (_hook != 0) {
        if (auto* eng = engine::Engine::Current()) eng->RemoveFrameHook(_hook);
        _hook = 0;
    }
    if (_ins == this) _ins = nullptr;
}

void Client::Destroy() {
    engine::Destroy(node());
}

void Client::RestartGame() {
    engine::Engine& eng = engine::Engine::Get();
    for (engine::Node* root : eng.scenes().activeScene().GetRootNodes()) engine::Destroy(root);
    engine::Tween::KillAll(false);
    for (engine::Node* root : eng.scenes().persistentScene().GetRootNodes()) {
        engine::Log::Info("[Client] destroy " + root->name());
        engine::Destroy(root);
    }
    eng.scenes().LoadScene("Splash");
}

}  // namespace client
