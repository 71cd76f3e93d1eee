// The ruby shop over a running client: the packaged products in the list, prices by language, a
// purchase through the host's checkout crediting what the result names, a cancelled one nothing.
#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/iap/IAPModule.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycleScrollList.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/HangarBehaviours.h"
#include "game/rewards/RubyShop.h"
#include "host/FakeHost.h"
#include "tests/game/hangar/FakeSeams.h"
#include "tests/host/HostTestSupport.h"

namespace {

using game::RubyItem;
using game::RubyShop;

class RubyShopTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override {
        game::RegisterHangarBehaviours();
        StartClient();
        // The screen's seams: toasts and analytics are recorded.
        services = engine::Node::Create("Hangar")->AddComponent<game::HangarServices>();
        hangartest::InstallRecorders(services->seams, rec);
        MakeMenu();
        framework::Localization::Init(framework::LanguageEnum::en);
        RubyShop::Show();
        Frames(2);
        ASSERT_NE(RubyShop::Ins, nullptr);
    }
    void TearDown() override { game::CurrencyController::Reset(); }
    RubyItem* Cell(int row) {
        engine::Node* cell = RubyShop::Ins->scroller->CellAt(row);
        return cell ? cell->GetComponent<RubyItem>() : nullptr;
    }
    std::string Tip() { return rec.toasts.empty() ? std::string() : rec.toasts.back(); }
    game::HangarServices* services = nullptr;
    hangartest::SeamRecord rec;
};

TEST_F(RubyShopTest, ListsTheProductsAndBuysThroughTheCheckout) {
    EXPECT_EQ(RubyShop::Ins->ProductCount(), 6);
    RubyItem* first = Cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->goodsCount->text, "+60");
    EXPECT_EQ(first->prize->text, "$ 0.99");
    ASSERT_TRUE(first->icon->sprite) << "the product picture from IAPImage/";
    EXPECT_EQ(RubyShop::Ins->rewardValueText->text, "+10");
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events[0].first, "打开窗口");
    EXPECT_EQ(rec.events[0].second.at("类型"), "钻石商店");

    const int32_t before = game::CurrencyController::GetRuby();
    first->OnClick();
    EXPECT_EQ(rec.events.back().first, "内购统计");
    EXPECT_EQ(rec.events.back().second.at("内购ID"), "1");
    auto order = host->LastCall("order");
    ASSERT_TRUE(order);
    host->Answer(host::FakeHost::IntArg(*order, 1).value_or(-1), R"({"Status":true,"orderId":"desktop-1"})");
    Frames(2);
    EXPECT_EQ(game::CurrencyController::GetRuby(), before + 60);
    EXPECT_EQ(Tip(), framework::LocalizedUtil::t("Purchase_Success"));

    Cell(1)->OnClick();
    host->Answer(host::FakeHost::IntArg(*host->LastCall("order"), 1).value_or(-1), "null");
    Frames(2);
    EXPECT_EQ(game::CurrencyController::GetRuby(), before + 60) << "a cancelled checkout credits nothing";
    EXPECT_EQ(Tip(), framework::LocalizedUtil::t("Purchase_Fail"));
}

TEST_F(RubyShopTest, PricesAreYuanOnlyInSimplifiedChinese) {
    const client::IAPProduct& p = *client::Client::Ins()->IAP->GetProductList()[1];
    framework::Localization::Init(framework::LanguageEnum::zht);
    EXPECT_EQ(RubyItem::PriceText(p), "$ 4.99");
    framework::Localization::Init(framework::LanguageEnum::zh);
    EXPECT_EQ(RubyItem::PriceText(p), "￥30");
    RubyItem::CreditResult(framework::JArray::Parse("[60, 6]"));
    EXPECT_EQ(game::CurrencyController::GetRuby(), 66);
    RubyItem::CreditResult(framework::JArray::Parse("[]"));
    EXPECT_EQ(game::CurrencyController::GetRuby(), 66);
}

}  // namespace
