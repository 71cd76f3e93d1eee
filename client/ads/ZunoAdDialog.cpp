#include "client/ads/ZunoAdDialog.h"

#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIMod.h"

namespace client {

namespace {

engine::Ref<ZunoAdDialog>& OpenedRef() {
    static engine::Ref<ZunoAdDialog> opened;
    return opened;
}

AdsModule* Ads() {
    Client* c = Client::Ins();
    return c ? c->Ads : nullptr;
}

void CloseTop() {
    if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
}

}  // namespace

void ZunoAdDialog::Show(std::function<void(bool)> onReward) {
    AdsModule* ads = Ads();
    if (!ads || !ads->CurrentZunoAd()) return;
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (menu == nullptr) {
        engine::Log::Error("[ZunoAdDialog] no menu module to show the ad on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE}, framework::MakeUIArgs(std::move(onReward)));
}

ZunoAdDialog* ZunoAdDialog::Opened() {
    ZunoAdDialog* d = OpenedRef().Get();
    return d && !d->IsDestroying() ? d : nullptr;
}

void ZunoAdDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("img", img);
    b.Bind("QRCode", QRCode);
    b.Bind("btnBack", btnBack);
    b.Bind("goInstall", goInstall);
    b.Bind("goView", goView);
    b.Bind("btnReward", btnReward);
}

void ZunoAdDialog::Awake() {
    engine::BindClick(btnBack, this, &ZunoAdDialog::OnCloseClick);
    engine::BindClick(btnReward, this, &ZunoAdDialog::GetReward);
}

bool ZunoAdDialog::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &ZunoAdDialog::OnUIShowArgs, args);
}

void ZunoAdDialog::OnUIShowArgs(std::function<void(bool)> reward) {
    onReward = std::move(reward);
    AdsModule* ads = Ads();
    info = ads ? ads->CurrentZunoAd() : nullptr;
    OpenedRef() = this;
    _claiming = false;
    // Nothing shows until the picture load answers (at once when there is none to load).
    if (engine::Image* i = img.Get()) i->node()->SetActive(false);
    if (engine::Image* q = QRCode.Get()) q->node()->SetActive(false);
    if (engine::Node* n = goInstall.Get()) n->SetActive(info && info->ADType == ZunoAdType::Install);
    if (engine::Node* n = goView.Get()) n->SetActive(info && info->ADType == ZunoAdType::View);
    if (engine::Button* b = btnBack.Get()) b->node()->SetActive(false);
    engine::Ref<ZunoAdDialog> self(this);
    _backTimer = engine::Timer::Schedule(this, BACK_DELAY, [self] {
        if (ZunoAdDialog* d = self.Get()) d->ShowBackBtn();
    });
    if (!info) return;
    info->LoadADTextureAysnc([self, shown = info] {
        ZunoAdDialog* d = self.Get();
        // A dialog reopened on another ad meanwhile ignores this one's pictures.
        if (d && !d->IsDestroying() && d->info == shown) d->ShowPictures();
    });
}

void ZunoAdDialog::ShowPictures() {
    if (engine::Image* i = img.Get()) {
        i->sprite = info->ADTexture;
        i->node()->SetActive(info->ADTexture != nullptr);
    }
    if (engine::Image* q = QRCode.Get()) {
        q->sprite = info->QRCodeTexture;
        q->node()->SetActive(info->QRCodeTexture != nullptr);
    }
}

void ZunoAdDialog::ShowBackBtn() {
    if (engine::Button* b = btnBack.Get()) b->node()->SetActive(true);
}

void ZunoAdDialog::GetReward() {
    if (!info) return;
    if (info->IsRewarded) {
        framework::CommonTip::Show(ALREADY_REWARDED);
        return;
    }
    if (_claiming) return;
    _claiming = true;
    engine::Ref<ZunoAdDialog> self(this);
    info->GetReward([self, reward = onReward](bool rewarded) {
        ZunoAdDialog* d = self.Get();
        const bool open = d && !d->IsDestroying();
        if (open) d->_claiming = false;
        if (rewarded && open && Opened() == d) CloseTop();
        if (reward) reward(rewarded);
    });
}

void ZunoAdDialog::OnCloseClick() {
    CloseTop();
}

void ZunoAdDialog::OnUIClose() {
    UIBehaviour::OnUIClose();
    _backTimer = {};
    if (OpenedRef().Get() == this) OpenedRef().Reset();
    if (AdsModule* ads = Ads()) ads->CloseZunoAd();
}

void ZunoAdDialog::OnDestroy() {
    if (OpenedRef().Get() == this) OpenedRef().Reset();
}

}  // namespace client
