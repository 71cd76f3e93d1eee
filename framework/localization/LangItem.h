#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/template/FieldBinder.h"
#include "framework/localization/LanguageEnum.h"

namespace framework {

// The steps of a language switch that belong to other screens and modules, in the order they run
// around the dictionary reload. A LangItem finds them at or above its node, else on the main menu
// module's node; with none it stores the language and shows the toast.
class LanguageSwitchSteps : public engine::Component {
public:
    // Stores the language name; default: under "lang" in PlayerPrefsAES.
    virtual void StoreLanguage(const std::string& name);
    virtual void SaveHangar() {}
    // After the reload:
    virtual void HideHomeTips() {}
    virtual void CleanUiPool() {}
    virtual void HideBanner() {}
    virtual void ClearOfflineCheck() {}
    // Covers the UI stack with the first screen (old screens destroyed).
    virtual void ShowHome() {}
    // Shows a toast with the given text; default: CommonTip.
    virtual void ShowToast(const std::string& text);
};

// One entry of the language list. Created: on when langEnum is the current language, with the
// check mark shown only then. Tapped while off: switches the game to langEnum.
class LangItem : public engine::Component {
public:
    engine::Ref<engine::Node> tick;
    LanguageEnum langEnum = LanguageEnum::en;

    bool IsOn() const { return _isOn; }
    // The tap: nothing when already on; otherwise store, save, unload, Init(langEnum), load the
    // three tables, then the screen steps and the toast t("SwitchLangSucc") (LanguageSwitchSteps).
    void OnClick();
    // "tick": the check mark's path; "langEnum": the language's name ("en", "zh", ...).
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _isOn = false;
    engine::Ref<engine::Component> _button;
    int _listener = 0;
    [[maybe_unused]] bool _noStepsLogged = false;
};

}  // namespace framework
