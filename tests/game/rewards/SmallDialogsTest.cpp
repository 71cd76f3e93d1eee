#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ClientBehaviours.h"
#include "client/login/ZNPassUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/LangItem.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/ui/BackKey.h"
#include "framework/ui/DialogController.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIPage.h"
#include "game/hangar/CUtils.h"
#include "game/hangar/CurrencyController.h"
#include "game/rewards/CareerDialog.h"
#include "game/rewards/GameTimer.h"
#include "game/rewards/NoMoneyDialog.h"
#include "game/rewards/RateDialog.h"
#include "game/rewards/SettingDialog.h"
#include "game/rewards/ShowRateDialog.h"
#include "game/rewards/TimeLabel.h"
#include "tests/game/rewards/TutorialFixture.h"

using namespace hangartest;
using framework::DialogController;
using framework::DialogType;
using game::CurrencyController;
using game::HomeController;

namespace {

class TestMenu final : public framework::UIMod<TestMenu> {};

// The hangar on a real menu stack with the game's own dialogs; the other seams record.
class SmallDialogsTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        client::ClientBehaviours::Register();  // the account screen the career dialog opens
        rec.realMenuStack = true;
        FinishTutorial();
    }
    void TearDown() override {
        framework::BackKey::Reset();
        framework::UIModBase::ResetMain();
        TutorialFixture::TearDown();
    }
    void StartOnStack() {
        engine::Node* menuNode = engine::Node::Create("ModMenu");
        menuNode->AddComponent<engine::RectTransform>();
        menuNode->AddComponent<engine::Canvas>();
        menu = menuNode->AddComponent<TestMenu>();
        menu->Overlay({"UI/BaseUI"});
        ASSERT_NE(Home(), nullptr);
        Wire();
        Frames(1);
    }
    // Recorders in the live screen's seams, with the game's tutorial and (unless only recorded)
    // the game's dialogs.
    void Wire(bool realDialogs = true) {
        InstallRecorders(Home()->seams(), rec);
        if (realDialogs) Home()->seams().SetDialogs(game::HangarSeams::MakeMenuDialogs());
        Home()->seams().SetGuide(game::GuideManager::MakeSeam());
    }
    // The template paths of the top page's groups, one text per group ("UI/AlphaBG+UI/X").
    std::vector<std::string> TopGroups() const {
        std::vector<std::string> out;
        framework::UIPage* page = menu->TopPage();
        if (!page) return out;
        for (const auto& g : page->Groups) {
            std::string s;
            for (const auto& item : g->Items)
                s += (s.empty() ? "" : "+") + (item.Template ? item.Template->name() : "");
            out.push_back(s);
        }
        return out;
    }
    void Click(const engine::Ref<engine::Button>& b) {
        ASSERT_TRUE(b);
        engine::Vector2 p = UiCenter(b->node());
        eng->input().PointerDown(p);
        Frames(1);
        eng->input().PointerUp(p);
        Frames(1);
    }
    void Back() {
        framework::BackKey::Press();
        Frames(1);
        Frames(1);
    }
    bool QuitShowing() const {
        return DialogController::Ins && DialogController::Ins->IsDialogShowing(DialogType::QuitGame);
    }
    void Answer(const char* json) {
        ASSERT_TRUE(rec.videoFinish);
        auto finish = rec.videoFinish;
        rec.videoFinish = nullptr;
        finish(framework::JObject::Parse(json));
        Frames(1);
    }
    TestMenu* menu = nullptr;
};

TEST_F(SmallDialogsTest, AFailedPurchaseOffersFiveMinutesOfRunwayCoinsForAVideo) {
    StartOnStack();
    Runway()->SetEarningPerSec(D("12"));
    CurrencyController::SetTotalCoin(D("10"));
    TapBuy();
    EXPECT_EQ(PlaneAt(0), nullptr);
    ASSERT_EQ(TopGroups().back(), "UI/AlphaBG+UI/NoMoneyDialog");
    game::NoMoneyDialog* dialog = game::NoMoneyDialog::Ins;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getCoin(), D("3600"));
    EXPECT_EQ(Text(dialog->amountText), "3.60K");

    // An unfinished video pays nothing and leaves the dialog open; a finished one pays and closes it.
    Click(dialog->videoButton);
    Answer(R"({"Status":false})");
    EXPECT_EQ(CurrencyController::GetTotalCoin(), D("10"));
    EXPECT_EQ(game::NoMoneyDialog::Ins, dialog);
    Click(dialog->videoButton);
    Answer(R"({"Status":true})");
    EXPECT_EQ(CurrencyController::GetTotalCoin(), D("3610"));
    EXPECT_EQ(game::NoMoneyDialog::Ins, nullptr);
    EXPECT_EQ(TopGroups().size(), 1u);
}

// A side dialog that no feature has built yet says so on the live screen instead of doing nothing.
TEST_F(SmallDialogsTest, ASideDialogNotBuiltYetShowsTheComingSoonToast) {
    StartOnStack();
    game::HangarSeams defaults;
    using Open = void (game::HangarDialogs::*)();
    const Open all[] = {&game::HangarDialogs::ShowCareer,    &game::HangarDialogs::ShowShop,
                        &game::HangarDialogs::ShowRubyShop,  &game::HangarDialogs::ShowSpeedX2Dialog,
                        &game::HangarDialogs::ShowTasks,     &game::HangarDialogs::ShowSign,
                        &game::HangarDialogs::ShowLuckySpin, &game::HangarDialogs::ShowAutoMergeDialog,
                        &game::HangarDialogs::ShowSettings};
    for (Open open : all) (defaults.Dialogs().*open)();
    EXPECT_EQ(TopGroups().size(), 1u);
    EXPECT_EQ(toasts,
              std::vector<std::string>(9, framework::LocalizedUtil::t(game::HangarDialogs::DIALOG_COMING)));
}

TEST_F(SmallDialogsTest, CareerOpensOnItsStatisticsTabAndReportsTheWindow) {
    StartOnStack();
    Click(Home()->careerButton);
    ASSERT_NE(game::CareerDialog::Ins, nullptr);
    EXPECT_EQ(TopGroups().back(), "UI/AlphaBG+UI/CareerDialog");
    EXPECT_TRUE(game::CareerDialog::Ins->tab->GetChild(0)->activeSelf());
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back().first, "打开窗口");
    EXPECT_EQ(rec.events.back().second.at("类型"), "生涯");

    // About opens the account screen over the dialog on its about panel alone.
    Click(game::CareerDialog::Ins->aboutButton);
    client::ZNPassUI* account = client::ZNPassUI::Current();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(TopGroups().back(), "UI/ZNPass");
    EXPECT_EQ(account->uiType(), client::ZNPassUIType::About);
    for (size_t i = 0; i < account->panels.size(); ++i)
        EXPECT_EQ(account->panels[i]->node()->activeSelf(), i == size_t(client::ZNPassUIType::About)) << i;
}

TEST_F(SmallDialogsTest, BackKeyOnTheBareHangarAsksAndNoKeepsTheGameRunning) {
    StartOnStack();
    Back();
    ASSERT_TRUE(QuitShowing());
    // While it asks, the back key closes it again rather than stacking a second one.
    Back();
    EXPECT_FALSE(QuitShowing());
    Back();
    ASSERT_TRUE(QuitShowing());
    auto* quit = static_cast<framework::YesNoDialog*>(DialogController::Ins->current.Get());
    Click(quit->noButton);
    EXPECT_FALSE(QuitShowing());
    EXPECT_FALSE(eng->quitRequested());
    TapBuy();
    EXPECT_NE(PlaneAt(0), nullptr) << "the hangar still takes input";

    Back();
    quit = static_cast<framework::YesNoDialog*>(DialogController::Ins->current.Get());
    ASSERT_NE(quit, nullptr);
    Click(quit->yesButton);
    EXPECT_TRUE(eng->quitRequested());
}

TEST_F(SmallDialogsTest, BackKeyClosesAnOpenDialogWithoutAskingToQuit) {
    StartOnStack();
    for (auto button : {&HomeController::settingsButton, &HomeController::careerButton}) {
        Click(Home()->*button);
        ASSERT_EQ(TopGroups().size(), 2u);
        Back();
        EXPECT_EQ(TopGroups().size(), 1u);
        EXPECT_FALSE(QuitShowing());
    }
    Home()->seams().Dialogs().ShowNoMoney();
    Frames(1);
    ASSERT_EQ(TopGroups().size(), 2u);
    Back();
    EXPECT_EQ(TopGroups().size(), 1u);
    EXPECT_FALSE(QuitShowing());
}

TEST_F(SmallDialogsTest, LanguageSwitchKeepsThePlanesAndBalancesAndOffersNoOfflineEarnings) {
    StartOnStack();
    Home()->SpawnAPlane(2, Place(0), false);
    Home()->SpawnAPlane(0, Place(2), false)->StartFly();
    CurrencyController::SetTotalCoin(D("123456"));
    CurrencyController::SetRuby(42);
    Frames(2);
    // Away for an hour just before switching: a fresh start would offer offline earnings.
    game::CUtils::SetActionTime(HomeController::OFFLINE_ACTION);
    engine::SystemClock::SetManual(NOW + 3600, 0);

    Click(Home()->settingsButton);
    ASSERT_NE(game::SettingDialog::Ins, nullptr);
    framework::LangItem* fr = nullptr;
    for (auto* item : game::SettingDialog::Ins->node()->GetComponentsInChildren<framework::LangItem>(true))
        if (item->langEnum == framework::LanguageEnum::fr) fr = item;
    ASSERT_NE(fr, nullptr);
    HomeController* before = Home();
    fr->OnClick();
    ASSERT_NE(Home(), before) << "the hangar is rebuilt";
    // Recorded dialogs: an offline-earnings offer would be recorded.
    Wire(false);
    Advance(2.0f);

    EXPECT_EQ(framework::Localization::Language(), framework::LanguageEnum::fr);
    EXPECT_EQ(TopGroups(), std::vector<std::string>{"UI/BaseUI"});
    ASSERT_NE(PlaneAt(0), nullptr);
    EXPECT_EQ(PlaneAt(0)->level, 3);
    ASSERT_NE(PlaneAt(2), nullptr);
    EXPECT_EQ(PlaneAt(2)->level, 1);
    EXPECT_TRUE(PlaneAt(2)->flying);
    EXPECT_EQ(CurrencyController::GetTotalCoin(), D("123456"));
    EXPECT_EQ(CurrencyController::GetRuby(), 42);
    EXPECT_TRUE(rec.offline.empty());
    // The rebuilt screen's labels are French.
    EXPECT_EQ(Home()->shopButton->node()->Find("Label")->GetComponent<engine::Text>()->text, "Boutique");
}

TEST_F(SmallDialogsTest, RatingPromptComesAfterADelayUntilThePlayerSaysYes) {
    StartOnStack();
    game::ShowRateDialog::Show();
    Advance(0.25f);
    EXPECT_FALSE(DialogController::Ins->IsDialogShowing(DialogType::RateGame));
    Advance(0.1f);
    ASSERT_TRUE(DialogController::Ins->IsDialogShowing(DialogType::RateGame));
    auto* rate = static_cast<framework::YesNoDialog*>(DialogController::Ins->current.Get());
    Click(rate->noButton);
    EXPECT_FALSE(game::RateDialog::IsRated());
    game::ShowRateDialog::Show();
    Advance(0.4f);
    rate = static_cast<framework::YesNoDialog*>(DialogController::Ins->current.Get());
    ASSERT_NE(rate, nullptr);
    Click(rate->yesButton);
    EXPECT_TRUE(game::RateDialog::IsRated());
    EXPECT_FALSE(DialogController::Ins->IsDialogShowing());
    game::ShowRateDialog::Show();
    Advance(0.4f);
    EXPECT_FALSE(DialogController::Ins->IsDialogShowing());
}

TEST_F(SmallDialogsTest, ClockLabelPadsHoursAndMinutes) {
    engine::SystemClock::SetManual(NOW + 7 * 3600 + 3 * 60, 0);
    EXPECT_EQ(game::TimeLabel::Now(), "07:03");
    engine::SystemClock::SetManual(NOW + 23 * 3600 + 59 * 60 + 59, 0);
    EXPECT_EQ(game::TimeLabel::Now(), "23:59");
    StartOnStack();
    // On a label it writes at once and then every second.
    engine::SystemClock::SetManual(NOW + 7 * 3600 + 3 * 60 + 59, 0);
    engine::Node* labelNode = engine::Node::Create("Clock");
    auto* text = labelNode->AddComponent<engine::Text>();
    labelNode->AddComponent<game::TimeLabel>();
    EXPECT_EQ(text->text, "07:03");
    engine::SystemClock::SetManual(NOW + 7 * 3600 + 4 * 60, 0);
    Advance(1.05f);
    EXPECT_EQ(text->text, "07:04");
    // Without a text label on its object it logs and switches itself off.
    engine::LogCapture log;
    auto* bare = engine::Node::Create("Bare")->AddComponent<game::TimeLabel>();
    Frames(1);
    EXPECT_FALSE(bare->enabled());
    EXPECT_TRUE(log.Contains("TimeLabel组件必须挂在在Text上"));
}

TEST(GameTimer, FiresEachPeriodOnGameOrRealTime) {
    int game = 0, real = 0;
    game::GameTimer byGame(
        1.0f, [&] { ++game; }, true);
    game::GameTimer byReal(
        1.0f, [&] { ++real; }, false);
    // Game time runs at half speed.
    for (int i = 0; i < 8; ++i) {
        byGame.Step(0.25f, 0.5f);
        byReal.Step(0.25f, 0.5f);
    }
    EXPECT_EQ(game, 2);
    EXPECT_EQ(real, 4);
    EXPECT_EQ(byGame.elapsed(), 0.0f);
}

}  // namespace
