#include "game/rewards/AirlineItem.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAssets.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"
#include "game/rewards/ShopDialog.h"

namespace game {

namespace {

// "#rrggbb" to a colour; white for anything else.
engine::Color ParseHex(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return engine::Color::white();
    auto hex = [&](size_t i) {
        try {
            return std::stoi(s.substr(i, 2), nullptr, 16);
        } catch (...) {
            return 255;
        }
    };
    return engine::Color::FromBytes(hex(1), hex(3), hex(5));
}

void SetActive(const engine::Ref<engine::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

void AirlineItem::DeclareFields(engine::FieldBinder& b) {
    std::vector<std::string> sprites;
    b.Value("btnSprites", sprites);
    for (const std::string& p : sprites) btnSprites.push_back(engine::UIAssets::LoadSprite(p));
    b.Bind("arrowImg", arrowImg);
    b.Bind("icon", icon);
    b.Bind("btnImg", btnImg);
    b.Bind("buyBtn", buyBtn);
    b.Bind("arrowObj", arrowObj);
    b.Bind("costObj", costObj);
    b.Bind("ownedObj", ownedObj);
    b.Bind("lockObj", lockObj);
    b.Bind("airlineDes", airlineDes);
    b.Bind("disDes", disDes);
    b.Bind("costText", costText);
    b.Bind("increaseText", increaseText);
    std::vector<std::string> hex;
    b.Value("colors", hex);
    for (const std::string& h : hex) colors.push_back(ParseHex(h));
}

void AirlineItem::Awake() {
    engine::BindClick(buyBtn, this, &AirlineItem::OnBuyClick);
}

void AirlineItem::UpdateCell(const AirlineInfo& row) {
    _info = row;
    node()->SetName((row.IsCoinBuff ? "Runway" : "Discount") + std::to_string(row.Level));
    if (icon) {
        icon->sprite = row.Sprite;
        icon->SetNativeSize();
    }
    if (btnImg && row.UnlockType >= 0 && row.UnlockType < static_cast<int>(btnSprites.size()))
        btnImg->sprite = btnSprites[static_cast<size_t>(row.UnlockType)];
    SetActive(arrowObj, row.IsCoinBuff);
    SetActive(airlineDes, row.IsCoinBuff);
    SetActive(disDes, !row.IsCoinBuff);
    SetActive(costObj, row.UnlockType == AirlineInfo::Buyable);
    SetActive(ownedObj, row.UnlockType == AirlineInfo::Owned);
    SetActive(lockObj, row.UnlockType == AirlineInfo::Locked);
    if (row.IsCoinBuff && row.Level >= 1 && row.Level <= static_cast<int>(colors.size()))
        for (auto& img : arrowImg)
            if (img) img->color = colors[static_cast<size_t>(row.Level - 1)];
    if (costText) costText->text = std::to_string(row.Cost);
    if (increaseText) increaseText->text = std::to_string(row.IncreaseVal) + "%";
}

void AirlineItem::OnBuyClick() {
    if (_info.UnlockType != AirlineInfo::Buyable) return;
    HangarSeams& seams = HangarSeams::Of(*this);
    seams.Presentation().PlaySound(SoundOther::Buy, 1.0f);
    if (CurrencyController::GetRuby() < _info.Cost) {
        seams.Presentation().ShowToast(framework::LocalizedUtil::t("NoEnoughDiamonds"));
        return;
    }
    CurrencyController::ChangeRuby(-_info.Cost);
    if (_info.IsCoinBuff)
        Utils::SetUnlockedAirlineLevel(_info.Level);
    else
        Utils::SetUnlockedDisLevel(_info.Level);
    int level = _info.Level;
    // The refresh below refills this cell with its new row.
    bool discount = !_info.IsCoinBuff;
    if (ShopDialog* shop = node()->GetComponentInParent<ShopDialog>()) {
        shop->RefreshAirline();
        // Coin prices are computed on demand; the labels showing them are written again.
        if (discount) shop->UpdatePlaneItems();
    }
    if (discount && HomeController::Ins && HomeController::Ins->buyPrice)
        Utils::FormatCoin(HomeController::Ins->buyPrice.Get(), Utils::GetPrice(Utils::GetCurrentPlaneIndex()),
                          2);
    if (RunSlotManager::Ins) RunSlotManager::Ins->UpdateStartGoal();
    seams.Analytics().Event("钻石", {{"消耗途径", "购买加速道具" + std::to_string(level)}});
}

}  // namespace game
