#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "game/rewards/AirlineInfo.h"

namespace engine {
class Button;
class FieldBinder;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

// One cell of the airline grid: a runway or discount level with its price, bonus and state.
class AirlineItem : public engine::Component {
public:
    // Button background per UnlockType (owned, buyable, locked).
    std::vector<engine::SpritePtr> btnSprites;
    std::vector<engine::Ref<engine::Image>> arrowImg;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> btnImg;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Node> arrowObj, costObj, ownedObj, lockObj, airlineDes, disDes;
    engine::Ref<engine::Text> costText, increaseText;
    // Arrow colour per level 1..8.
    std::vector<engine::Color> colors;

    // Shows row (kept for the click).
    void UpdateCell(const AirlineInfo& row);
    // Buys a buyable row for rubies: stores the level, refreshes the shop and the runway.
    void OnBuyClick();
    const AirlineInfo& info() const { return _info; }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    AirlineInfo _info;
};

}  // namespace game
