#include "framework/localization/LangItem.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/localization/LString.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/UIMod.h"

namespace framework {

void LangItem::Awake() {
    _isOn = langEnum == Localization::Language();
    if (tick) tick->SetActive(_isOn);
    if (auto* button = GetComponent<engine::Button>()) {
        _button = button;
        // The listener captures this, so its id is kept for OnDestroy to remove it before the item
        // is gone.
        _listener = button->onClick.AddListener([this] { OnClick(); });
    }
}

void LangItem::DeclareFields(engine::FieldBinder& b) {
    b.Bind("tick", tick);
    b.Enum("langEnum", langEnum,
           {{"zh", LanguageEnum::zh},
            {"zht", LanguageEnum::zht},
            {"en", LanguageEnum::en},
            {"fr", LanguageEnum::fr},
            {"vi", LanguageEnum::vi}});
}

void LangItem::OnDestroy() {
    if (auto* button = static_cast<engine::Button*>(_button.Get())) button->onClick.RemoveListener(_listener);
}

void LanguageSwitchSteps::StoreLanguage(const std::string& name) {
    PlayerPrefsAES::SetString("lang", name);
}

void LanguageSwitchSteps::ShowToast(const std::string& text) {
    CommonTip::Show(text);
}

void LangItem::OnClick() {
    if (_isOn) return;
    LanguageSwitchSteps* s = GetComponentInParent<LanguageSwitchSteps>();
    if (!s)
        if (UIModBase* menu = UIModBase::Main()) s = menu->GetComponent<LanguageSwitchSteps>();
#ifndef NDEBUG
    if (!s && !_noStepsLogged) engine::Log::Info("[LangItem] no language switch steps are installed");
    if (!s) _noStepsLogged = true;
#endif
    const std::string name = LanguageName(langEnum);
    if (s)
        s->StoreLanguage(name);
    else
        PlayerPrefsAES::SetString("lang", name);
    if (s) s->SaveHangar();
    LocalizedDict::Ins().UnLoad();
    Localization::Init(langEnum);
    LString::Load_ZunoText();
    LString::Load_UIPrefabText();
    LString::Load_ClientScriptText();
    if (!s) {
        CommonTip::Show(LocalizedUtil::t(LString::SwitchLangSucc));
        return;
    }
    s->HideHomeTips();
    s->CleanUiPool();
    s->HideBanner();
    s->ClearOfflineCheck();
    s->ShowHome();
    s->ShowToast(LocalizedUtil::t(LString::SwitchLangSucc));
}

}  // namespace framework
