#pragma once
#include "engine/core/Object.h"
#include "framework/localization/LangItem.h"
#include "framework/ui/SingleUiBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
}  // namespace engine

namespace game {

// The settings dialog of the hangar: the music and sound switches (MusicButton), the language
// list (one LangItem per language) and a rating button; its close button and the back key close it.
class SettingDialog : public framework::SingleUiBehaviour<SettingDialog> {
public:
    static constexpr const char* RESOURCE = "UI/SettingDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";

    engine::Ref<engine::Button> rateButton;

    // Opens the dialog over the hangar (backdrop, then the dialog).
    static void Show();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
};

// The hangar's steps of a language switch, on the settings dialog: the hangar is saved first, then
// after the reload the hint fingers are hidden, the menu's pool is emptied, the banner is hidden,
// the offline-earnings check is turned off for the run, and the stack is emptied and the hangar
// screen built again in the new language.
class HangarLanguageSteps : public framework::LanguageSwitchSteps {
public:
    static constexpr const char* HOME_SCREEN = "UI/BaseUI";

    void SaveHangar() override;
    void HideHomeTips() override;
    void CleanUiPool() override;
    void HideBanner() override;
    void ClearOfflineCheck() override;
    void ShowHome() override;
};

}  // namespace game
