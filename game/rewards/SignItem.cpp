#include "game/rewards/SignItem.h"

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::Image>& img, bool on) {
    if (img) img->node()->SetActive(on);
}
}  // namespace

void SignItem::DeclareFields(engine::FieldBinder& b) {
    b.Bind("bg", bg);
    b.Bind("todayBg", todayBg);
    b.Bind("huiBg", huiBg);
    b.Bind("todayLight", todayLight);
    b.Bind("tick", tick);
    b.Bind("amount", amount);
    b.Bind("dayText", dayText);
}

void SignItem::ResetItem(int day) {
    _taken = false;
    _today = false;
    Show(todayBg, false);
    Show(todayLight, false);
    Show(tick, false);
    Show(huiBg, false);
    Show(bg, true);
    if (dayText) dayText->text = framework::LocalizedUtil::t("SignDay", day);
}

void SignItem::SetTaken() {
    _taken = true;
    Show(huiBg, true);
    Show(tick, true);
    if (!tick) return;
    engine::Node* n = tick->node();
    if (_tickScale < 0.0f) _tickScale = n->localScale().x;
    engine::Tween::KillTweensOf(n);
    n->SetLocalScale(1.5f * _tickScale);
    engine::Tween::Scale(n, _tickScale, TICK_TIME).SetTarget(this);
}

void SignItem::SetToday(bool on) {
    _today = on;
    Show(bg, !on);
    Show(todayBg, on);
    Show(todayLight, on);
}

}  // namespace game
