#include "game/rewards/RubyShop.h"

#include <algorithm>
#include <climits>

#include "client/Client.h"
#include "client/iap/IAPModule.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Template.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycleScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAssets.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarSeams.h"
#include "game/rewards/DialogStack.h"
#include "game/rewards/RewardConfig.h"

namespace game {

namespace {

client::IAPModule* Iap() {
    client::Client* c = client::Client::Ins();
    return c ? c->IAP : nullptr;
}

const client::IAPProduct* ProductAt(int row) {
    client::IAPModule* iap = Iap();
    if (!iap) return nullptr;
    auto list = iap->GetProductList();
    return row >= 0 && row < static_cast<int>(list.size()) ? list[size_t(row)] : nullptr;
}

}  // namespace

std::string RubyItem::PriceText(const client::IAPProduct& product) {
    if (framework::Localization::Language() == framework::LanguageEnum::zh)
        return "￥" + engine::NumberFormat::General(product.CNPrice);
    return "$ " + engine::NumberFormat::General(product.USPrice);
}

void RubyItem::DeclareFields(engine::FieldBinder& b) {
    b.Bind("icon", icon);
    b.Bind("goodsCount", goodsCount);
    b.Bind("prize", prize);
    b.Bind("button", button);
}

void RubyItem::Awake() {
    if (!button) button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    engine::BindClick(button, this, &RubyItem::OnClick);
}

void RubyItem::UpdateCell(const client::IAPProduct& product) {
    productId = product.ID;
    framework::JTokenPtr first = product.Goods && product.Goods->Count() > 0 ? (*product.Goods)[0] : nullptr;
    goodsDiamonds = first ? first->OptInt(0) : 0;
    if (engine::Image* i = icon.Get()) {
        i->sprite =
            product.ImgName.empty() ? nullptr : engine::UIAssets::LoadSprite("IAPImage/" + product.ImgName);
        if (i->sprite) i->SetNativeSize();
    }
    if (engine::Text* t = goodsCount.Get()) t->text = "+" + std::to_string(goodsDiamonds);
    if (engine::Text* t = prize.Get()) t->text = PriceText(product);
}

void RubyItem::CreditResult(const framework::JArrayPtr& result) {
    HangarSeams& seams = HangarSeams::Current();
    if (!result || result->Count() == 0) {
        seams.Presentation().ShowToast(framework::LocalizedUtil::t("Purchase_Fail"));
        return;
    }
    const int64_t sum = client::IAPModule::RubiesOf(result);
    CurrencyController::ChangeRuby(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
    seams.Presentation().ShowToast(framework::LocalizedUtil::t("Purchase_Success"));
}

void RubyItem::OnClick() {
    HangarSeams::Current().Analytics().Event("内购统计", {{"内购ID", std::to_string(productId)}});
    client::IAPModule* iap = Iap();
    auto it = iap ? iap->Products().find(productId) : decltype(iap->Products().end()){};
    if (!iap || it == iap->Products().end()) {
        CreditResult(nullptr);
        return;
    }
    iap->Consumable(
        it->second, [](framework::JArrayPtr goods) { CreditResult(goods); }, false);
}

void RubyShop::Show() {
    if (Ins && DialogStack::IsOpen(_group)) return;
    _group = DialogStack::Open("RubyShop", {BACKDROP, RESOURCE});
}

void RubyShop::DeclareFields(engine::FieldBinder& b) {
    b.Bind("rewardValueText", rewardValueText);
    b.Bind("scroller", scroller);
    b.Bind("closeBtn", closeBtn);
}

void RubyShop::Awake() {
    Ins = this;
    engine::BindClick(closeBtn, this, [](RubyShop& o) { DialogStack::CloseHolding(o.node()); });
    if (engine::RecycleScrollList* list = scroller.Get()) {
        if (!list->cellTemplate) list->cellTemplate = engine::Template::Load(CELL);
        if (!list->cellTemplate)
            engine::Log::Error(std::string("[RubyShop] no cell template \"") + CELL + "\"");
        list->onCellUpdate.AddListener([](engine::Node* cell, int row) {
            auto* item = cell ? cell->GetComponent<RubyItem>() : nullptr;
            const client::IAPProduct* product = ProductAt(row);
            if (item && product) item->UpdateCell(*product);
        });
    }
}

void RubyShop::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void RubyShop::OnUIShow(const framework::UIArgs&) {
    if (engine::Text* t = rewardValueText.Get())
        t->text = "+" + std::to_string(RewardConfig::RewardedVideoAmount());
    HangarSeams::Of(*this).Analytics().Event("打开窗口", {{"类型", "钻石商店"}});
    client::IAPModule* iap = Iap();
    if (!iap) {
        Fill();
        return;
    }
    engine::Ref<RubyShop> self(this);
    iap->UpdateProducts([self] {
        if (RubyShop* s = self.Get()) s->Fill();
    });
}

void RubyShop::Fill() {
    client::IAPModule* iap = Iap();
    _count = iap ? static_cast<int>(iap->GetProductList().size()) : 0;
    if (engine::RecycleScrollList* list = scroller.Get()) list->SetCount(_count);
}

}  // namespace game
