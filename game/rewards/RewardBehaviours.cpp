#include "game/rewards/RewardBehaviours.h"

#include "engine/ProcessState.h"
#include "engine/template/Templates.h"
#include "game/rewards/AdButton.h"
#include "game/rewards/AdButtonInMain.h"
#include "game/rewards/AirlineItem.h"
#include "game/rewards/AutoMerge.h"
#include "game/rewards/AutoMergeDialog.h"
#include "game/rewards/AutoMergeHelp.h"
#include "game/rewards/FiveRate.h"
#include "game/rewards/FlyItem.h"
#include "game/rewards/FlyerDialog.h"
#include "game/rewards/FreeUpgrade.h"
#include "game/rewards/GiftBoxController.h"
#include "game/rewards/GiftBoxDialog.h"
#include "game/rewards/LevelUpBonus.h"
#include "game/rewards/OfflineEarning.h"
#include "game/rewards/PlaneItem.h"
#include "game/rewards/RubyShop.h"
#include "game/rewards/ShopDialog.h"
#include "game/rewards/SpeedAnimation.h"
#include "game/rewards/SpeedButton.h"
#include "game/rewards/SpeedX2Dialog.h"
#include "game/rewards/SpeedX2Help.h"

namespace game {

void RegisterRewardBehaviours() {
    using engine::Templates;
    Templates::RegisterBehaviour<SpeedButton>("SpeedButton");
    Templates::RegisterBehaviour<SpeedX2Dialog>("SpeedX2Dialog");
    Templates::RegisterBehaviour<SpeedX2Help>("SpeedX2Help");
    Templates::RegisterBehaviour<SpeedAnimation>("SpeedAnimation");
    Templates::RegisterBehaviour<AutoMerge>("AutoMerge");
    Templates::RegisterBehaviour<AutoMergeDialog>("AutoMergeDialog");
    Templates::RegisterBehaviour<AutoMergeHelp>("AutoMergeHelp");
    Templates::RegisterBehaviour<OfflineEarning>("OfflineEarning");
    Templates::RegisterBehaviour<AdButton>("AdButton");
    Templates::RegisterBehaviour<AdButtonInMain>("AdButtonInMain");
    Templates::RegisterBehaviour<RubyShop>("RubyShop");
    Templates::RegisterBehaviour<RubyItem>("RubyItem");
    Templates::RegisterBehaviour<ShopDialog>("ShopDialog");
    Templates::RegisterBehaviour<PlaneItem>("PlaneItem");
    Templates::RegisterBehaviour<AirlineItem>("AirlineItem");
    Templates::RegisterBehaviour<FreeUpgrade>("FreeUpgrade");
    Templates::RegisterBehaviour<LevelUpBonus>("LevelUpBonus");
    Templates::RegisterBehaviour<GiftBoxController>("GiftBoxController");
    Templates::RegisterBehaviour<GiftBoxDialog>("GiftBoxDialog");
    Templates::RegisterBehaviour<FlyerDialog>("FlyerDialog");
    Templates::RegisterBehaviour<FiveRate>("FiveRate");
    Templates::RegisterBehaviour<FlyItem>("FlyItem");
}

void ResetRewardStatics() {
    SpeedX2Help::ResetStatics();
    AutoMergeHelp::ResetStatics();
    SpeedX2Dialog::ResetStatics();
    AutoMergeDialog::ResetStatics();
    OfflineEarning::ResetStatics();
}

namespace {
const engine::ProcessState::Registration g_reset("game::rewards", &ResetRewardStatics);
}

}  // namespace game
