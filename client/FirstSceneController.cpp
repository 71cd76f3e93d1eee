#include "client/FirstSceneController.h"

#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/security/PlayerPrefsAES.h"

namespace client {

FirstSceneController* FirstSceneController::instance = nullptr;

framework::LanguageEnum FirstSceneController::ChooseLanguage() {
    std::string stored = framework::PlayerPrefsAES::GetString("lang", "");
    std::optional<std::string> lang;
    // An empty "lang" counts as not stored, which leaves the choice to the system language.
    if (!stored.empty()) lang = stored;
    return framework::Localization::ChooseLaunchLanguage(lang);
}

void FirstSceneController::Awake() {
    instance = this;
    engine::Engine& eng = engine::Engine::Get();
    eng.targetFrameRate = 60;
    if (auto* steps = GetComponent<FirstSceneSteps>()) {
        steps->ConfigureStores();
    } else {
#ifndef NDEBUG
        engine::Log::Info("[FirstSceneController] no start-up steps on the first scene; none run");
#endif
    }
    eng.screenNeverSleeps = true;
}

void FirstSceneController::Start() {
    framework::Localization::Init(ChooseLanguage());
    for (const char* table : TEXT_TABLES) framework::LocalizedDict::Ins().Load(table);
    if (auto* steps = GetComponent<FirstSceneSteps>()) steps->OpenFirstScreen();
}

void FirstSceneController::OnDestroy() {
    // A newer controller may have taken the pointer already; it must not be cleared then.
    if (instance == this) instance = nullptr;
}

namespace {
const engine::ProcessState::Registration g_processReset("client::FirstSceneController",
                                                        [] { FirstSceneController::instance = nullptr; });
}

}  // namespace client
