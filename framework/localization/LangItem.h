#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "framework/localization/LanguageEnum.h"

namespace framework {

// One entry of the language list. Created: on when langEnum is the current language, with the
// check mark shown only then. Tapped while off: switches the game to langEnum.
class LangItem : public engine::Component {
public:
    engine::Ref<engine::Node> tick;
    LanguageEnum langEnum = LanguageEnum::en;

    // Steps of a switch that belong to other screens and modules; each runs when set, in this
    // order around the dictionary reload.
    struct SwitchSteps {
        // Stores the language name; unset: under "lang" in PlayerPrefsAES.
        std::function<void(const std::string& name)> storeLanguage;
        std::function<void()> saveHangar;
        // After the reload:
        std::function<void()> hideHomeTips;
        std::function<void()> cleanUiPool;
        std::function<void()> hideBanner;
        std::function<void()> clearOfflineCheck;
        // Covers the UI stack with "UI/BaseUI" (old screens destroyed).
        std::function<void()> showHome;
        // Shows a toast with the given text.
        std::function<void(const std::string& text)> showToast;
    };
    static inline SwitchSteps steps;

    bool IsOn() const { return _isOn; }
    // The tap: nothing when already on; otherwise store, save, unload, Init(langEnum), load the
    // three tables, then the screen steps and the toast t("SwitchLangSucc").
    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _isOn = false;
    engine::Ref<engine::Component> _button;
    int _listener = 0;
};

}  // namespace framework
