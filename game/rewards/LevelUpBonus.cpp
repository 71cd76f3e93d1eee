#include "game/rewards/LevelUpBonus.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/Const.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"
#include "game/rewards/DialogStack.h"

namespace game {

void LevelUpBonus::Show(int level) {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[LevelUpBonus] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE}, framework::MakeUIArgs(level));
}

bool LevelUpBonus::AddsPark(int level) {
    return std::find(Const::AddParkLevel.begin(), Const::AddParkLevel.end(), level) !=
           Const::AddParkLevel.end();
}

bool LevelUpBonus::PaysRubies(int level) {
    return level != 2 && level % 2 == 0;
}

engine::decimal LevelUpBonus::CoinReward(int level) {
    if (level == 2) return engine::decimal(1000);
    float power = std::pow(2.0f, static_cast<float>(level - 1));
    std::optional<engine::decimal> p = engine::decimal::TryFromFloat(power);
    engine::decimal out;
    if (!p || !engine::decimal::TryMultiply(engine::decimal(1000), *p, out))
        return engine::decimal::MaxValue();
    return out;
}

void LevelUpBonus::DeclareFields(engine::FieldBinder& b) {
    b.Bind("parkItem", parkItem);
    b.Bind("airlineItem", airlineItem);
    b.Bind("coinItem", coinItem);
    b.Bind("rubyItem", rubyItem);
    b.Bind("levelTxt", levelTxt);
    b.Bind("coinTxt", coinTxt);
    b.Bind("rubyTxt", rubyTxt);
    b.Bind("claimBtn", claimBtn);
}

void LevelUpBonus::Awake() {
    engine::BindClick(claimBtn, this, &LevelUpBonus::ClaimClick);
}

bool LevelUpBonus::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &LevelUpBonus::OnUIShowArgs, args);
}

void LevelUpBonus::OnUIShowArgs(int level) {
    HangarSeams& seams = HangarSeams::Of(*this);
    seams.Presentation().PlaySound(SoundOther::LevelUp, 1.0f);
    if (levelTxt) levelTxt->text = std::to_string(level);
    _addPark = AddsPark(level);
    if (parkItem) parkItem->SetActive(_addPark);
    if (airlineItem) airlineItem->SetActive(_addPark);
    _addRuby = PaysRubies(level);
    if (_addRuby) {
        if (rubyTxt) rubyTxt->text = std::to_string(RUBY_REWARD);
    } else {
        _value = CoinReward(level);
        Utils::FormatCoin(coinTxt.Get(), _value, 2);
    }
    if (rubyItem) rubyItem->SetActive(_addRuby);
    if (coinItem) coinItem->SetActive(!_addRuby);
    // A place-adding level never takes the hangar past its largest layout (a level reached again
    // after a store was edited, for one).
    if (_addPark && ParkingManager::Ins && Utils::GetNumOfPlaces() < Utils::MAX_PLACES &&
        ParkingManager::Ins->PlaceCount() < Utils::MAX_PLACES) {
        if (RunSlotManager::Ins) {
            RunSlotManager::Ins->SpawnASlot();
            RunSlotManager::Ins->UpdatePosition();
            RunSlotManager::Ins->UpdateState();
        }
        ParkingManager::Ins->SpawnNewPlace();
        ParkingManager::Ins->UpdatePlacePosition();
        Utils::SetNumOfPlaces(Utils::GetNumOfPlaces() + 1);
    }
    if (_addRuby)
        CurrencyController::ChangeRuby(RUBY_REWARD);
    else
        CurrencyController::AddCoin(_value);
    seams.Analytics().Event("玩家等级", {{"等级", std::to_string(level)}});
}

void LevelUpBonus::ClaimClick() {
    DialogStack::CloseHolding(node());
}

}  // namespace game
