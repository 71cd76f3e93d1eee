#include "game/rewards/DailySignDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/Utils.h"
#include "game/rewards/SignItem.h"

namespace game {

void DailySignDialog::Show() {
    if (Ins) return;
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[DailySignDialog] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE});
}

void DailySignDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("days", days);
    b.Bind("buttons", buttons);
    b.Bind("tip", tip);
    b.Bind("signBtn", signBtn);
    b.Bind("adBtn", adBtn);
    b.Bind("closeBtn", closeBtn);
}

void DailySignDialog::Awake() {
    engine::BindClick(signBtn, this, [](DailySignDialog& o) { o.SignClick(true); });
    engine::BindClick(adBtn, this, &DailySignDialog::AdClick);
    if (closeBtn)
        closeBtn->onClick.AddListener([] {
            if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
        });
}

void DailySignDialog::OnUIShow(const framework::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    Refresh();
}

void DailySignDialog::Refresh() {
    DailySign* sign = DailySign::Ins;
    _status = sign ? sign->OpenStatus() : DailyStatus::AlreadyGet;
    bool taken = _status == DailyStatus::AlreadyGet;
    if (buttons) buttons->SetActive(!taken);
    if (tip) tip->SetActive(taken);
    _dayNum = sign ? sign->DayNum() : 0;
    _today = {};
    _todayAmount = 0;
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        SignItem* cell = days[i].Get();
        if (!cell) continue;
        cell->ResetItem(i + 1);
        int reward = sign ? sign->GetReward(i + 1) : 0;
        if (cell->amount) cell->amount->text = "+" + std::to_string(reward);
        if (i < _dayNum) {
            cell->SetTaken();
        } else if (!taken && i == _dayNum) {
            _today = days[i];
            _todayAmount = reward;
            cell->SetToday(true);
        }
    }
}

void DailySignDialog::SignClick(bool stat) {
    DailySign* sign = DailySign::Ins;
    if (!sign || !_today || _status == DailyStatus::AlreadyGet) return;
    if (!sign->Sign(_todayAmount)) return;
    _status = DailyStatus::AlreadyGet;
    if (buttons) buttons->SetActive(false);
    if (tip) tip->SetActive(true);
    _today->SetToday(false);
    _today->SetTaken();
    if (stat) HangarSeams::Of(*this).Analytics().Event("签到", {{"类型", "正常签到"}});
}

void DailySignDialog::AdClick() {
    if (!_today || _status == DailyStatus::AlreadyGet) return;
    engine::Ref<DailySignDialog> self(this);
    Utils::ShowVideo([self] {
        if (!self) return;
        self->_todayAmount *= 2;
        self->SignClick(false);
    });
    HangarSeams::Of(*this).Analytics().Event("签到", {{"类型", "视频双倍"}});
}

}  // namespace game
