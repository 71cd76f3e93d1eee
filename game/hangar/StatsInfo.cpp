#include "game/hangar/StatsInfo.h"

#include "engine/template/FieldBinder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/PlaneLevel.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/PlayerLevel.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"

namespace game {

void StatsInfo::DeclareFields(engine::FieldBinder& b) {
    b.Bind("unlockedPlane", unlockedPlane);
    b.Bind("levelTxt", levelTxt);
    b.Bind("earningPerSecondTxt", earningPerSecondTxt);
    b.Bind("totalEarningTxt", totalEarningTxt);
}

void StatsInfo::Start() {
    // The lambda holds a Ref and tests it instead of using the bare this, so a call that arrives
    // after the panel is gone does nothing.
    engine::Ref<StatsInfo> self(this);
    _coinListener = CurrencyController::AddCoinChanged([self] {
        if (self) self->CoinChanged();
    });
}

void StatsInfo::OnDestroy() {
    CurrencyController::RemoveCoinChanged(_coinListener);
}

void StatsInfo::CoinChanged() {
    if (totalEarningTxt) Utils::FormatCoin(totalEarningTxt.Get(), CurrencyController::GetTotalCoin(), 2);
}

void StatsInfo::WriteRate() {
    if (earningPerSecondTxt && RunSlotManager::Ins)
        Utils::FormatCoin(earningPerSecondTxt.Get(), RunSlotManager::Ins->ShownRate(), 2);
}

void StatsInfo::UpdateInfo() {
    if (unlockedPlane && PlaneSprite::Ins) {
        unlockedPlane->sprite = PlaneSprite::Ins->GetSpriteByIndex(
            PlaneLevel::ToIndex(Utils::GetUnlockedPlaneLevel()), PlaneType::Side);
        unlockedPlane->SetNativeSize();
    }
    if (levelTxt) levelTxt->text = framework::LocalizedUtil::t("Level", PlayerLevel::GetPlayerLevel());
    CoinChanged();
    WriteRate();
}

void StatsInfo::FixedUpdate() {
    bool now = Utils::IsSpeedX2();
    // The boost runs out by the clock, so its state is polled here and the text rebuilt only when
    // it flips.
    if (now == hasSpeedX2) return;
    WriteRate();
    hasSpeedX2 = now;
}

}  // namespace game
