#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/json/JToken.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Image;
class Node;
class RecycleScrollList;
class Text;
}  // namespace engine

namespace client {
struct IAPProduct;
}

namespace framework {
class UIGroup;
}

namespace game {

// One product cell of the ruby shop: its picture, "+" diamonds, the price; a tap buys it.
class RubyItem : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> goodsCount;
    engine::Ref<engine::Text> prize;
    engine::Ref<engine::Button> button;
    int32_t goodsDiamonds = 0;
    int productId = 0;

    // "$ " + USPrice ("￥" + CNPrice in simplified Chinese), the number in the general format.
    static std::string PriceText(const client::IAPProduct& product);
    void UpdateCell(const client::IAPProduct& product);
    // "内购统计", then one unit of the product; the diamonds the result names are credited.
    void OnClick();
    // Credits a purchase result: its amounts summed with "Purchase_Success", or "Purchase_Fail".
    static void CreditResult(const framework::JArrayPtr& result);
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
};

// The ruby shop (over "UI/AlphaBG"): the purchase module's products in a scrolling list and the
// free-diamond video button.
class RubyShop : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/ShopRuby";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr const char* CELL = "UI/RubyItem";

    engine::Ref<engine::Text> rewardValueText;
    engine::Ref<engine::RecycleScrollList> scroller;
    engine::Ref<engine::Button> closeBtn;

    static void Show();
    static inline RubyShop* Ins = nullptr;
    // The products listed, in order.
    int ProductCount() const { return _count; }

    void OnUIShow(const framework::UIArgs& args) override;
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fill();
    int _count = 0;
    static inline std::weak_ptr<framework::UIGroup> _group;
};

}  // namespace game
