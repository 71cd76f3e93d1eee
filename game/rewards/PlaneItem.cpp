#include "game/rewards/PlaneItem.h"

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/PlaneInfo.h"
#include "game/hangar/PlaneLevel.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/Utils.h"

namespace game {

namespace {

// Ruby pricing starts at this index (level 6).
constexpr int FIRST_RUBY_INDEX = 5;

void ShowSprite(const engine::Ref<engine::Image>& img, const engine::SpritePtr& sprite) {
    if (!img) return;
    img->sprite = sprite;
    img->SetNativeSize();
}

void SetActive(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

void PlaneItem::DeclareFields(engine::FieldBinder& b) {
    b.Bind("plane", plane);
    b.Bind("planeHui", planeHui);
    b.Bind("currency", currency);
    b.Bind("buyBtnBg", buyBtnBg);
    b.Bind("locked", locked);
    b.Bind("price", price);
    b.Bind("planeName", planeName);
    b.Asset("greenBtn", greenBtn);
    b.Asset("lockBtn", lockBtn);
    b.Asset("coinSprite", coinSprite);
    b.Asset("rubySprite", rubySprite);
    b.Bind("buyBtn", buyBtn);
    b.Bind("adObj", adObj);
    b.Bind("speedProgress", speedProgress);
    b.Bind("earningProgress", earningProgress);
}

void PlaneItem::Awake() {
    engine::BindClick(buyBtn, this, &PlaneItem::BuyPlaneClick);
}

std::string PlaneItem::BuyKind(const PlaneInfo& row) {
    if (!row.Visible) return "locked";
    int u = Utils::GetUnlockedPlaneLevel();
    if (u == row.Index + 2) return "video";
    if (row.Index >= FIRST_RUBY_INDEX && row.Index > u - 4) return "rubies";
    return "coins";
}

void PlaneItem::UpdateCell(const PlaneInfo& row) {
    index = row.Index;
    visible = row.Visible;
    node()->SetName("Level" + std::to_string(PlaneLevel::FromIndex(index)));
    engine::SpritePtr side =
        PlaneSprite::Ins ? PlaneSprite::Ins->GetSpriteByIndex(index, PlaneType::Side) : nullptr;
    ShowSprite(plane, side);
    ShowSprite(planeHui, side);
    if (plane) plane->node()->SetActive(visible);
    if (planeHui && planeHui->node()->parent()) planeHui->node()->parent()->SetActive(!visible);
    int u = Utils::GetUnlockedPlaneLevel();
    useAd = visible && u == index + 2;
    engine::Node* currencyArea = currency ? currency->node()->parent() : nullptr;
    if (useAd) {
        useRuby = false;
        bool canAd = GameData::Ins && GameData::Ins->CanAdBuy;
        SetActive(currencyArea, false);
        SetActive(locked.Get(), !canAd);
        SetActive(adObj.Get(), canAd);
        if (buyBtnBg) buyBtnBg->sprite = canAd ? greenBtn : lockBtn;
    } else {
        SetActive(adObj.Get(), false);
        useRuby = index >= FIRST_RUBY_INDEX && index > u - 4;
        WritePrice();
        SetActive(currencyArea, visible);
        if (currency) ShowSprite(currency, useRuby ? rubySprite : coinSprite);
        SetActive(locked.Get(), !visible);
        if (buyBtnBg) buyBtnBg->sprite = visible ? greenBtn : lockBtn;
    }
    if (speedProgress) speedProgress->SetSizeDelta({row.Speed * BAR_WIDTH, BAR_HEIGHT});
    if (earningProgress) earningProgress->SetSizeDelta({row.Earnings * BAR_WIDTH, BAR_HEIGHT});
    if (planeName && GameData::Ins) planeName->text = GameData::Ins->GetPlaneName(index);
}

void PlaneItem::WritePrice() {
    if (!price) return;
    if (useRuby)
        price->text = std::to_string(Utils::GetPriceRuby(index));
    else
        Utils::FormatCoin(price.Get(), Utils::GetPrice(index), 2);
}

void PlaneItem::BuyPlaneClick() {
    if (!visible) return;
    HangarSeams& seams = HangarSeams::Of(*this);
    seams.Presentation().PlaySound(SoundOther::Buy, 1.0f);
    if (!useAd) {
        if (HomeController::Ins) HomeController::Ins->CheckAndSpawnNewPlane(index, true, useRuby);
        WritePrice();
        return;
    }
    if (!GameData::Ins || !GameData::Ins->CanAdBuy) return;
    ParkingPlace* place = ParkingManager::Ins ? ParkingManager::Ins->GetEmptyPlace() : nullptr;
    if (!place) {
        seams.Presentation().ShowToast(framework::LocalizedUtil::t("NoParkingPlace" + GameData::OtherVer));
        return;
    }
    engine::Ref<PlaneItem> self(this);
    engine::Ref<ParkingPlace> taken(place);
    int idx = index;
    Utils::ShowVideo([self, taken, idx] {
        // The place taken before the video, or the first free one if it filled meanwhile; a
        // hangar that filled up completely keeps the offer (no cooldown) instead of losing the plane.
        ParkingPlace* at = taken && taken->IsEmpty() ? taken.Get() : nullptr;
        if (!at && ParkingManager::Ins) at = ParkingManager::Ins->GetEmptyPlace();
        HangarSeams& s = HangarSeams::Current();
        if (!at || !HomeController::Ins || !HomeController::Ins->SpawnABox(at, idx, false)) {
            s.Presentation().ShowToast(framework::LocalizedUtil::t("NoParkingPlace" + GameData::OtherVer));
            return;
        }
        if (GameData::Ins) GameData::Ins->SetAdBuy();
        if (self) {
            SetActive(self->adObj.Get(), false);
            SetActive(self->locked.Get(), true);
            if (self->buyBtnBg) self->buyBtnBg->sprite = self->lockBtn;
        }
        s.Presentation().ShowToast(framework::LocalizedUtil::t("SuccessfulPurchase"));
    });
}

}  // namespace game
