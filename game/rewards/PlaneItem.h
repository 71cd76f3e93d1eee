#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class FieldBinder;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

struct PlaneInfo;

// One cell of the shop's plane list: the level's picture, name, bars and how it can be bought.
class PlaneItem : public engine::Component {
public:
    // Bar length at a full bar, and the bars' height.
    static constexpr float BAR_WIDTH = 397.0f;
    static constexpr float BAR_HEIGHT = 25.0f;

    engine::Ref<engine::Image> plane;
    engine::Ref<engine::Image> planeHui;
    engine::Ref<engine::Image> currency;
    engine::Ref<engine::Image> buyBtnBg;
    engine::Ref<engine::Node> locked;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> planeName;
    engine::SpritePtr greenBtn, lockBtn, coinSprite, rubySprite;
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Node> adObj;
    engine::Ref<engine::RectTransform> speedProgress;
    engine::Ref<engine::RectTransform> earningProgress;

    int index = 0;
    bool useRuby = false;
    bool useAd = false;
    bool visible = false;

    // How a shop row can be bought at the current highest level: "video" (the newest level in the
    // shop), "rubies" (the one below it, from level 6 on), "coins" (the other visible ones) or
    // "locked" (not reached yet).
    static std::string BuyKind(const PlaneInfo& row);

    // Fills the cell for a catalogue row; the cell's node is renamed "Level" + level.
    void UpdateCell(const PlaneInfo& row);
    // The buy button: a video purchase (a free place first, cooldown after), else a coin or ruby
    // purchase through the hangar, which puts a box on the first free place.
    void BuyPlaneClick();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    void WritePrice();
};

}  // namespace game
