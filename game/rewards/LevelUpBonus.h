#pragma once
#include "engine/core/Object.h"
#include "engine/decimal/decimal.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

// The level-up bonus: opens on every player-level rise and pays at once (coins on level 2 and odd
// levels, 50 rubies on the other even ones); the levels of Const::AddParkLevel also add a hangar
// place and a runway lane.
class LevelUpBonus : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/LevelUpBonus";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr int RUBY_REWARD = 50;

    engine::Ref<engine::Node> parkItem, airlineItem, coinItem, rubyItem;
    engine::Ref<engine::Text> levelTxt, coinTxt, rubyTxt;
    engine::Ref<engine::Button> claimBtn;

    // Opens the bonus for the new player level.
    static void Show(int level);
    // The level adds a place and a lane.
    static bool AddsPark(int level);
    // The level pays rubies (even levels other than 2).
    static bool PaysRubies(int level);
    // Coins the level pays: 1000 at level 2, else 1000 x 2^(level - 1) with the power in single
    // precision taken to 7 significant digits (saturating at the largest decimal).
    static engine::decimal CoinReward(int level);

    void OnUIShowArgs(int level);
    bool DeliverShowArgs(const framework::UIArgs& args) override;
    void ClaimClick();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    engine::decimal _value;
    bool _addPark = false;
    bool _addRuby = false;
};

}  // namespace game
