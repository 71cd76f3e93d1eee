#pragma once
#include "engine/core/Component.h"
#include "framework/localization/LanguageEnum.h"

namespace client {

// What the program adds to the first scene's start-up, on the controller's node (added before the
// controller, which looks it up when it wakes). Default steps do nothing.
class FirstSceneSteps : public engine::Component {
public:
    // Sets up the game's stores (the program turns the protected store's useRijndael switch off
    // here); runs when the controller wakes.
    virtual void ConfigureStores() {}
    // Opens the first screen ("UI/BaseUI" on the menu module's stack); runs at the controller's
    // start, after the text tables.
    virtual void OpenFirstScreen() {}
};

// The first scene's start-up: 60 frames per second and no screen sleep when made; at start the
// language (stored "lang", else the system language), the text tables, then the first screen.
class FirstSceneController : public engine::Component {
public:
    // The controller of the running first scene, or null.
    static FirstSceneController* instance;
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
