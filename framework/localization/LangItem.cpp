/*
 * Ties one language entry to its button and carries out the switch when it is tapped. Awake fixes
 * the on state and registers the click listener, OnClick runs the switch from top to bottom, and
 * OnDestroy removes the listener.
 */
#include "framework/localization/LangItem.h"

#include "engine/ui/Button.h"
#include "framework/localization/LString.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"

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

void LangItem::OnDestroy() {
    if (auto* button = static_cast<engine::Button*>(_button.Get())) button->onClick.RemoveListener(_listener);
}

void LangItem::OnClick() {
    if (_isOn) return;
    // The steps are static and so shared by all items; unset ones are skipped.
    const SwitchSteps& s = steps;
    if (s.storeLanguage) {
        s.storeLanguage(LanguageName(langEnum));
    } else {
        PlayerPrefsAES::SetString("lang", LanguageName(langEnum));
    }
    if (s.saveHangar) s.saveHangar();
    LocalizedDict::Ins().UnLoad();
    Localization::Init(langEnum);
    LString::Load_ZunoText();
    LString::Load_UIPrefabText();
    LString::Load_ClientScriptText();
    if (s.hideHomeTips) s.hideHomeTips();
    if (s.cleanUiPool) s.cleanUiPool();
    if (s.hideBanner) s.hideBanner();
    if (s.clearOfflineCheck) s.clearOfflineCheck();
    if (s.showHome) s.showHome();
    // The text is looked up last, after the tables were loaded again.
    if (s.showToast) s.showToast(LocalizedUtil::t(LString::SwitchLangSucc));
}

}  // namespace framework
