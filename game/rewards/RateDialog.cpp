#include "game/rewards/RateDialog.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/core/Log.h"
#include "game/hangar/CPlayerPrefs.h"

namespace game {

bool RateDialog::IsRated() {
    return CPlayerPrefs::GetBool(RATED_KEY, false);
}

void RateDialog::Awake() {
    framework::YesNoDialog::Awake();
    onYesClick = [this] { OnYesClick(); };
    onNoClick = [this] { OnNoClick(); };
}

void RateDialog::OnYesClick() {
    Close();
    client::Client* c = client::Client::Ins();
    if (c && c->Native)
        c->Native->OpenNativeView(StorePage());
    else
        engine::Log::Warning("[RateDialog] no host to open the store page");
    CPlayerPrefs::SetBool(RATED_KEY, true);
}

void RateDialog::OnNoClick() {
    Close();
}

}  // namespace game
