#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "framework/localization/LanguageEnum.h"

namespace client {

// The first scene's start-up: 60 frames per second and no screen sleep when made; at start the
// language (stored "lang", else the system language), the text tables, then the first screen.
class FirstSceneController : public engine::Component {
public:
    // The controller of the running first scene, or null.
    static FirstSceneController* instance;
    // Opens the first screen ("UI/BaseUI" on the menu module's stack); set by the program.
    static std::function<void()> openFirstScreen;
    // Sets up the game's stores when the controller is made (the program turns the protected
    // store's useRijndael switch off here).
    static std::function<void()> configureStores;
    // The text tables loaded at start, in order.
    static constexpr const char* TEXT_TABLES[] = {"ZunoText", "UIPrefabText", "ClientScriptText"};

    // The launch language: a stored "lang" naming a language (any case), else zh/zht/en by system.
    static framework::LanguageEnum ChooseLanguage();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace client
