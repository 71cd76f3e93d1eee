#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/UIBehaviour.h"
#include "game/rewards/AirlineInfo.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
class RecycleScrollList;
class Toggle;
}  // namespace engine

namespace game {

// The plane and airline shop: a tab of every plane level (bought ones arrive as gift boxes) and a
// tab of runway and discount levels bought for rubies in step. Pauses the gift-box drops while open.
class ShopDialog : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/ShopDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    // Levels of each airline track.
    static constexpr int AIRLINE_LEVELS = 8;
    // Glide to the highest levels on opening.
    static constexpr float SCROLL_TIME = 0.2f;

    // The two tab switches (planes, airline) and the page each shows.
    std::vector<engine::Ref<engine::Toggle>> tab;
    std::vector<engine::Ref<engine::Node>> pages;
    engine::Ref<engine::RecycleScrollList> planeScroller;
    // One row per level: the runway item and the discount item of that level.
    engine::Ref<engine::RecycleScrollList> airlineScroller;
    engine::Ref<engine::Button> closeBtn;

    // The open shop, or null.
    static ShopDialog* Open();
    // Opens the shop over the hangar (backdrop, then the dialog).
    static void Show();
    // The airline rows for runway level a and discount level d, in grid order runway 1,
    // discount 1, runway 2, ...: level n of either track can be bought once both tracks reached
    // n - 1.
    static std::vector<AirlineInfo> BuildAirlineRows(int a, int d);
    // Runway and discount levels as stored, within 0..AIRLINE_LEVELS.
    static int RunwayLevel();
    static int DiscountLevel();

    void OnUIShow(const framework::UIArgs& args) override;
    void OnUIClose() override;
    void CloseDialog();
    // Shows tab 0 (planes) or 1 (airline).
    void SelectTab(int index);
    int selectedTab() const { return _tab; }
    void UpdatePlaneItems();
    void UpdateAirlineItems();
    void RefreshAirlineData();
    // Rebuilds the airline rows and refills the grid (after a purchase).
    void RefreshAirline();
    const std::vector<AirlineInfo>& airlineInfos() const { return _airlineInfos; }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<AirlineInfo> _airlineInfos;
    int _tab = 0;
};

}  // namespace game
