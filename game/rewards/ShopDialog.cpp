#include "game/rewards/ShopDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecycleScrollList.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIAssets.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/Const.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/Utils.h"
#include "game/rewards/AirlineItem.h"
#include "game/rewards/DialogStack.h"
#include "game/rewards/GiftBoxController.h"
#include "game/rewards/PlaneItem.h"

namespace game {

namespace {

engine::Ref<ShopDialog> g_open;

}  // namespace

ShopDialog* ShopDialog::Open() {
    return g_open.Get();
}

void ShopDialog::Show() {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[ShopDialog] no menu module to show the dialog on");
        return;
    }
    // A single-instance dialog: a second tap while it is open does nothing.
    if (g_open) return;
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE});
}

int ShopDialog::RunwayLevel() {
    return std::clamp(Utils::GetUnlockedAirlineLevel(), 0, AIRLINE_LEVELS);
}

int ShopDialog::DiscountLevel() {
    return std::clamp(Utils::GetUnlockedDisLevel(), 0, AIRLINE_LEVELS);
}

std::vector<AirlineInfo> ShopDialog::BuildAirlineRows(int a, int d) {
    std::vector<AirlineInfo> rows;
    rows.reserve(2 * AIRLINE_LEVELS);
    for (int level = 1; level <= AIRLINE_LEVELS; ++level) {
        bool inStep = level <= a + 1 && level <= d + 1;
        for (bool coin : {true, false}) {
            AirlineInfo row;
            row.IsCoinBuff = coin;
            row.Level = level;
            row.Cost = Const::AirlineLevelPrices[static_cast<size_t>(level)];
            int owned = coin ? a : d;
            row.UnlockType = !inStep          ? AirlineInfo::Locked
                             : level <= owned ? AirlineInfo::Owned
                                              : AirlineInfo::Buyable;
            // Float arithmetic as the tables hold it; nearbyint rounds halves to even.
            float percent = coin ? (Const::AirlineIncreasePercent[static_cast<size_t>(level)] - 1.0f) * 100.0f
                                 : Const::DisPercent[static_cast<size_t>(level)] * 100.0f;
            row.IncreaseVal = static_cast<int32_t>(std::nearbyint(percent));
            row.Sprite = engine::UIAssets::LoadSprite(std::string("ShopImg/i_") + (coin ? "coins_" : "dis_") +
                                                      std::to_string(level));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void ShopDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("tab", tab);
    b.Bind("pages", pages);
    b.Bind("planeScroller", planeScroller);
    b.Bind("airlineScroller", airlineScroller);
    b.Bind("closeBtn", closeBtn);
}

void ShopDialog::Awake() {
    engine::Ref<ShopDialog> self(this);
    engine::BindClick(closeBtn, this, &ShopDialog::CloseDialog);
    for (size_t i = 0; i < tab.size(); ++i)
        if (tab[i])
            tab[i]->onValueChanged.AddListener([self, i](bool on) {
                if (self && on) self->SelectTab(static_cast<int>(i));
            });
    if (planeScroller)
        planeScroller->onCellUpdate.AddListener([](engine::Node* cell, int row) {
            PlaneItem* item = cell ? cell->GetComponent<PlaneItem>() : nullptr;
            if (!item || !GameData::Ins || row < 0 ||
                row >= static_cast<int>(GameData::Ins->PlaneInfos.size()))
                return;
            item->UpdateCell(GameData::Ins->PlaneInfos[static_cast<size_t>(row)]);
        });
    if (airlineScroller)
        airlineScroller->onCellUpdate.AddListener([self](engine::Node* cell, int row) {
            if (!self || !cell) return;
            // One row per level: the runway item, then the discount item.
            std::vector<AirlineItem*> items = cell->GetComponentsInChildren<AirlineItem>(true);
            for (size_t k = 0; k < items.size() && k < 2; ++k) {
                size_t at = static_cast<size_t>(row) * 2 + k;
                if (at < self->_airlineInfos.size()) items[k]->UpdateCell(self->_airlineInfos[at]);
            }
        });
}

void ShopDialog::OnDestroy() {
    if (g_open.Get() == this) g_open.Reset();
}

void ShopDialog::OnUIShow(const framework::UIArgs&) {
    g_open = engine::Ref<ShopDialog>(this);
    HomeController* home = HomeController::Ins;
    if (home && home->redPoint) home->redPoint->SetActive(false);
    if (GiftBoxController::Ins) GiftBoxController::Ins->pause = true;
    UpdatePlaneItems();
    RefreshAirlineData();
    UpdateAirlineItems();
    if (!tab.empty() && tab[0]) tab[0]->SetIsOnWithoutNotify(true);
    for (size_t i = 1; i < tab.size(); ++i)
        if (tab[i]) tab[i]->SetIsOnWithoutNotify(false);
    SelectTab(0);
    int u = Utils::GetUnlockedPlaneLevel();
    if (u > 4 && planeScroller) planeScroller->ScrollToRow(u - 4, SCROLL_TIME);
    HangarSeams::Of(*this).Analytics().Event("打开窗口", {{"类型", "商店"}});
}

void ShopDialog::OnUIClose() {
    if (GiftBoxController::Ins) GiftBoxController::Ins->pause = false;
    if (g_open.Get() == this) g_open.Reset();
}

void ShopDialog::CloseDialog() {
    DialogStack::CloseHolding(node());
}

void ShopDialog::SelectTab(int index) {
    _tab = index;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == index);
}

void ShopDialog::UpdatePlaneItems() {
    if (!planeScroller) return;
    int n = GameData::Ins ? static_cast<int>(GameData::Ins->PlaneInfos.size()) : 0;
    if (planeScroller->count() != n)
        planeScroller->SetCount(n);
    else
        planeScroller->Refresh();
}

void ShopDialog::RefreshAirlineData() {
    _airlineInfos = BuildAirlineRows(RunwayLevel(), DiscountLevel());
}

void ShopDialog::UpdateAirlineItems() {
    if (!airlineScroller) return;
    if (airlineScroller->count() != AIRLINE_LEVELS)
        airlineScroller->SetCount(AIRLINE_LEVELS);
    else
        airlineScroller->Refresh();
}

void ShopDialog::RefreshAirline() {
    RefreshAirlineData();
    UpdateAirlineItems();
}

}  // namespace game
