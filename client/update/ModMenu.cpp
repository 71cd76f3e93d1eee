#include "client/update/ModMenu.h"

#include "client/Client.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/SystemClock.h"
#include "framework/localization/LocalizedDict.h"

namespace client {

int64_t ModMenu::passUpdateTime = 0;

void ModMenu::Reset() {
    passUpdateTime = 0;
}

void ModMenu::Awake() {
    framework::UIMod<ModMenu>::Awake();
    engine::Engine::Get().scenes().DontDestroyOnLoad(node());
}

void ModMenu::Start() {
    Client* client = Client::Create();
    engine::Ref<ModMenu> self(this);
    client->Init([self] {
        if (ModMenu* m = self.Get()) m->CheckUpdateIfNeed();
    });
}

void ModMenu::CheckUpdateIfNeed() {
    if (engine::SystemClock::Now() - passUpdateTime <= UPDATE_INTERVAL) return;
    if (auto* check = GetComponent<UpdateCheck>()) {
        check->Check();
        return;
    }
#ifndef NDEBUG
    if (!_noCheckLogged) engine::Log::Info("[ModMenu] no update check is installed; none runs");
    _noCheckLogged = true;
#endif
}

void ModMenu::OnPassUpdate() {
    passUpdateTime = engine::SystemClock::Now();
    if (hasPatch == 1) hasPatch = 2;
    if (hasPatch == 2) {
        hasPatch = 0;
        if (Client* c = Client::Ins()) c->RestartGame();
    }
}

void ModMenu::OnApplicationPause(bool paused) {
    if (!paused && passUpdateTime != 0) CheckUpdateIfNeed();
}

void ModMenu::OnDestroy() {
    framework::UIMod<ModMenu>::OnDestroy();
    framework::LocalizedDict::Ins().UnLoad();
}

namespace {
const engine::ProcessState::Registration g_processReset("client::ModMenu", &ModMenu::Reset);
}

}  // namespace client
