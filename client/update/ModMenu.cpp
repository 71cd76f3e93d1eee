#include "client/update/ModMenu.h"

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/native/NativeModule.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/text/NumberFormat.h"
#include "engine/time/SystemClock.h"
#include "framework/localization/LocalizedDict.h"

namespace client {

int64_t ModMenu::passUpdateTime = 0;
bool ModMenu::hotUpdateEnabled = false;

void ModMenu::Reset() {
    passUpdateTime = 0;
    hotUpdateEnabled = false;
}

void ModMenu::Awake() {
    framework::UIMod<ModMenu>::Awake();
    engine::Engine::Get().scenes().DontDestroyOnLoad(node());
}

void ModMenu::Start() {
    Client* client = Client::Create();
    const std::string& patchDir = engine::ResourceLoader::PatchDir();
    UpdateManager::Ins().Init(client->Config ? client->Config->VersionCode : 0, hotUpdateEnabled, patchDir);
    engine::Ref<ModMenu> self(this);
    client->Init([self] {
        if (ModMenu* m = self.Get()) m->CheckUpdateIfNeed();
    });
    if (engine::Text* label = versionLabel.Get()) label->text = VersionText();
}

std::string ModMenu::VersionText() {
    Client* c = Client::Ins();
    UpdateManager* m = UpdateManager::Current();
    return "ver:" + (c && c->Config ? c->Config->Version : std::string()) + "." +
           std::to_string(m ? m->PatchVersionCode() : -1);
}

void ModMenu::CheckUpdateIfNeed() {
    if (engine::SystemClock::Now() - passUpdateTime <= UPDATE_INTERVAL) return;
    if (auto* check = GetComponent<UpdateCheck>()) {
        check->Check();
        return;
    }
    UpdateManager* manager = UpdateManager::Current();
    Client* c = Client::Ins();
    if (!manager || !manager->isEnable() || !c || !c->Config) return;
    if (!c->Config->CheckUpdateURL) {
        OnError("no update check address (no back-end centre configured)");
        return;
    }
    auto custom = std::make_shared<framework::JObject>();
    custom->Add("appId", c->Config->OrbalAppID);
    custom->Add("pkgType", c->Native ? c->Native->GetPkgType() : std::string());
    custom->Add("udid", c->Native ? c->Native->GetDeviceID() : std::string());
    manager->CheckUpdate(*c->Config->CheckUpdateURL, custom, this);
}

void ModMenu::OnPassUpdate() {
    passUpdateTime = engine::SystemClock::Now();
    if (hasPatch == 1) hasPatch = 2;
    if (hasPatch == 2) {
        // Cleared before the restart, so a later pass does not restart again.
        hasPatch = 0;
        if (Client* c = Client::Ins()) c->RestartGame();
    }
}

void ModMenu::OnFindMainUpdate(const std::string&) {
    if (UpdateManager* m = UpdateManager::Current()) m->GoToMainUpdate();
}

void ModMenu::OnFindPatchUpdate(const std::string& info, float size) {
    engine::Log::Info("Find patch: " + info + ", " + engine::NumberFormat::General(size));
    hasPatch = 1;
    _progressLogged = false;
    if (UpdateManager* m = UpdateManager::Current()) m->GotoPatchUpdate();
}

void ModMenu::OnPatchDownloadProgress(const std::string&, float, int, int) {
    // Once per fetch: a line per progress report would flood the log.
    if (_progressLogged) return;
    _progressLogged = true;
    engine::Log::Info("Updating...");
}

void ModMenu::OnPatchDownloadFinish() {
    engine::Log::Info("Update Finished");
}

void ModMenu::OnError(const std::string& error) {
    engine::Log::Error("热更新出错: " + error);
}

void ModMenu::OnApplicationPause(bool paused) {
    if (!paused && passUpdateTime != 0) CheckUpdateIfNeed();
}

void ModMenu::OnDestroy() {
    if (UpdateManager* m = UpdateManager::Current()) m->ClearListener(this);
    framework::UIMod<ModMenu>::OnDestroy();
    framework::LocalizedDict::Ins().UnLoad();
}

namespace {
const engine::ProcessState::Registration g_processReset("client::ModMenu", &ModMenu::Reset);
}

}  // namespace client
