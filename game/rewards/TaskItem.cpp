#include "game/rewards/TaskItem.h"

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DailyTask.h"
#include "game/rewards/DailyTaskDialog.h"

namespace game {

void TaskItem::DeclareFields(engine::FieldBinder& b) {
    b.Value("taskType", taskType);
    b.Bind("progress", progress);
    b.Bind("reward", reward);
    b.Bind("receive", receive);
    b.Bind("receiveHui", receiveHui);
    b.Bind("planeIcon", planeIcon);
    b.Bind("rewardImg", rewardImg);
    b.Bind("progressImg", progressImg);
    b.Bind("buttonImg", buttonImg);
    b.Bind("button", button);
    b.Asset("rubySprite", rubySprite);
    b.Asset("grayBtn", grayBtn);
}

void TaskItem::Awake() {
    if (button) {
        engine::BindClick(button, this, &TaskItem::ReceiveClick);
    }
}

bool TaskItem::SetInfo(int days) {
    DailyTask* tasks = DailyTask::Ins;
    const TaskInfo* info = tasks ? tasks->GetTaskInfo(taskType) : nullptr;
    if (planeIcon && PlaneSprite::Ins) {
        planeIcon->sprite = PlaneSprite::Ins->GetSpriteByIndex(PlaneIndexForDay(days), PlaneType::Side);
        planeIcon->SetNativeSize();
    }
    if (!info || info->IsReceive) {
        _receive = info != nullptr;
        node()->SetActive(false);
        return false;
    }
    _receive = false;
    _complete = info->IsComplete();
    if (receiveHui) receiveHui->node()->SetActive(false);
    if (receive) receive->node()->SetActive(true);
    if (progress)
        progress->text = "(" + std::to_string(info->Progress) + "/" + std::to_string(info->Target) + ")";
    Utils::FormatCoin(reward.Get(), engine::decimal(info->RewardAmount), 2);
    if (progressImg) progressImg->SetFillAmount(info->ProgressRatio());
    if (info->PaysRuby() && rewardImg && rubySprite) {
        rewardImg->sprite = rubySprite;
        rewardImg->SetNativeSize();
    }
    if (!_complete) Grey();
    return true;
}

void TaskItem::Grey() {
    if (buttonImg && grayBtn) buttonImg->sprite = grayBtn;
    if (receive) receive->node()->SetActive(false);
    if (receiveHui) receiveHui->node()->SetActive(true);
}

void TaskItem::ReceiveClick() {
    if (!_complete || _receive) return;
    DailyTask* tasks = DailyTask::Ins;
    if (!tasks || !tasks->Receive(taskType)) return;
    _receive = true;
    Grey();
    engine::Ref<TaskItem> self(this);
    engine::Tween::Scale(node(), 0.0f, SHRINK_TIME).SetTarget(this).OnComplete([self] {
        if (!self) return;
        self->node()->SetActive(false);
        if (DailyTaskDialog* dialog = self->GetComponentInParent<DailyTaskDialog>()) dialog->RowTaken();
    });
}

}  // namespace game
