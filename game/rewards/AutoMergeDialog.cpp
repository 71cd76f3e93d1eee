#include "game/rewards/AutoMergeDialog.h"

#include "client/analytics/StatEvent.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/Utils.h"
#include "game/rewards/AutoMerge.h"
#include "game/rewards/DialogStack.h"

namespace game {

void AutoMergeDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("freeBtn", freeBtn);
    b.Bind("adBtn", adBtn);
    b.Bind("clickHelp", clickHelp);
    b.Bind("closeBtn", closeBtn);
}

void AutoMergeDialog::Show() {
    if (Ins && DialogStack::IsOpen(_group)) return;
    _group = DialogStack::Open("AutoMergeDialog", {BACKDROP, RESOURCE});
}

void AutoMergeDialog::Awake() {
    Ins = this;
    engine::BindClick(freeBtn, this, &AutoMergeDialog::FirstFreeClick);
    engine::BindClick(adBtn, this, &AutoMergeDialog::AdClick);
    engine::BindClick(closeBtn, this, &AutoMergeDialog::Close);
}

void AutoMergeDialog::ResetStatics() {
    Ins = nullptr;
    _group.reset();
}

void AutoMergeDialog::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void AutoMergeDialog::Close() {
    DialogStack::CloseHolding(node());
}

void AutoMergeDialog::OnUIShow(const framework::UIArgs&) {
    _isFirst = !GameData::AutoMergeHelp();
    if (freeBtn) freeBtn->node()->SetActive(_isFirst);
    if (adBtn) adBtn->node()->SetActive(!_isFirst);
    if (clickHelp) clickHelp->SetActive(false);
    if (_isFirst) {
        // Closing without the free use forfeits it.
        GameData::SetAutoMergeHelp(true);
        StartRoutine(ShowClickHelp());
    }
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::OpenWindow.id(), {{"类型", "自动合成"}});
}

engine::Routine AutoMergeDialog::ShowClickHelp() {
    co_await engine::WaitForSeconds(0.5f);
    if (clickHelp) clickHelp->SetActive(true);
}

void AutoMergeDialog::FirstFreeClick() {
    Complete();
    if (HomeController::Ins) HomeController::Ins->CheckSpeedX2();
    HangarSeams::Current().Analytics().Event(client::StatEvent::AutoMerge.id(), {{"开启类型", "首次免费"}});
}

void AutoMergeDialog::AdClick() {
    Utils::ShowVideo([] {
        // The dialog may be gone when the video ends; the grant does not need it.
        if (AutoMerge::Ins) AutoMerge::Ins->AddMergeTime(AutoMerge::AutoMergeTime);
        if (AutoMergeDialog::Ins) AutoMergeDialog::Ins->Close();
    });
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::AutoMerge.id(), {{"开启类型", "观看视频"}});
}

void AutoMergeDialog::Complete() {
    if (AutoMerge::Ins) AutoMerge::Ins->AddMergeTime(AutoMerge::AutoMergeTime);
    Close();
}

}  // namespace game
