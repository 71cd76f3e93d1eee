#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "host/DesktopHost.h"
#include "host/DesktopHostScreens.h"
#include "tests/host/HostTestSupport.h"

namespace {

using client::Client;
using client::NativeAnswer;
using host::DesktopAdScreen;
using host::DesktopCheckoutScreen;
using host::DesktopHost;
using host::DesktopHostScreens;

// A started client whose bridge talks to a desktop host with its screens installed, under a game
// canvas that has a full-screen button of its own (sorted like the toast canvas above dialogs).
class DesktopHostScreensTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override {
        desk = std::make_shared<DesktopHost>();
        desk->SetNotifier([](const std::string&, const std::string&) { return false; });
        desk->SetUrlOpener([](const std::string&) { return true; });
        desk->Attach(*engine);
        DesktopHostScreens::Install(desk, *engine);
        client::NativeModule::SetHost(desk);
        client = Client::Create();
        client->Init();
        Frames(1);
        ASSERT_TRUE(Client::IsInited());

        engine::Node* gameCanvas = engine::Node::Create("GameCanvas");
        gameCanvas->AddComponent<engine::RectTransform>();
        gameCanvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
        engine::Node* cover = engine::Node::Create("GameButton", gameCanvas);
        cover->AddComponent<engine::RectTransform>()->Stretch();
        cover->AddComponent<engine::Image>()->color = engine::Color::FromBytes(0xE0, 0x30, 0x30);
        cover->AddComponent<engine::Button>()->onClick.AddListener([this] { ++gameClicks; });
        Frames(1);
    }
    // Steps the engine through `seconds` of frames of 0.1 s.
    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 10 + 0.5f); i < n; ++i) engine->Step(0.1f);
    }
    engine::Node* Overlay(const char* name) {
        for (engine::Node* root : engine->scenes().persistentScene().GetRootNodes())
            if (root->name() == name && !root->IsDestroying()) return root;
        return nullptr;
    }
    // Presses and releases the pointer over the centre of the node at path in overlay.
    void Tap(engine::Node* overlay, const char* path) {
        engine::Node* target = overlay->Find(path);
        ASSERT_NE(target, nullptr) << path;
        engine::Canvas::UpdateAllLayouts();
        auto corners = target->GetComponent<engine::RectTransform>()->CanvasCorners();
        engine::Vector2 at =
            overlay->GetComponent<engine::Canvas>()->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
        engine->input().PointerDown(at);
        engine->input().PointerUp(at);
        Frames(1);
    }
    std::string TextAt(engine::Node* overlay, const char* path) {
        engine::Node* n = overlay->Find(path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    static std::string Seen(const NativeAnswer& a) { return a ? a->ToString() : "absent"; }

    std::shared_ptr<DesktopHost> desk;
    Client* client = nullptr;
    int gameClicks = 0;
};

TEST_F(DesktopHostScreensTest, AdOverlayCoversEverythingAndCountsDownOnTheEngineClock) {
    ASSERT_EQ(Overlay("DesktopAd"), nullptr);
    client->Native->ShowVideoAds("ADPlace_1", nullptr, [](NativeAnswer) {});
    engine::Node* ad = Overlay("DesktopAd");
    ASSERT_NE(ad, nullptr) << "the overlay appears with the request";
    auto roots = engine::Canvas::RootCanvases();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.back(), ad->GetComponent<engine::Canvas>()) << "drawn last: above the game's canvases";
    EXPECT_EQ(TextAt(ad, "Title"), "Advertisement");
    EXPECT_EQ(TextAt(ad, "Countdown"), "Reward in 15 s");
    EXPECT_EQ(TextAt(ad, "Placement"), "Placement: ADPlace_1");
    const float planeX = ad->Find("Video/Plane")->GetComponent<engine::RectTransform>()->anchoredPosition().x;

    Seconds(1.0f);
    EXPECT_EQ(TextAt(ad, "Countdown"), "Reward in 14 s");
    EXPECT_NEAR(ad->Find("Progress/Fill")->GetComponent<engine::Image>()->fillAmount, 1.0f / 15, 1e-3);
    EXPECT_GT(ad->Find("Video/Plane")->GetComponent<engine::RectTransform>()->anchoredPosition().x,
              planeX + 100)
        << "the placeholder moves with the ad's time";
    Seconds(8.5f);
    EXPECT_EQ(TextAt(ad, "Countdown"), "Reward in 6 s");

    Tap(ad, "Video");
    EXPECT_EQ(gameClicks, 0) << "a tap on the overlay does not reach the game below";
    ASSERT_NE(desk->CurrentAd(), nullptr) << "only the close button ends the ad";
}

TEST_F(DesktopHostScreensTest, ClosingEarlyOrWatchingToTheEndAnswersTheGame) {
    struct Case {
        const char* name;
        bool rewarded;
        float watch;     // seconds before the player acts
        bool tapsClose;  // else the player waits
        const char* finish;
    } cases[] = {
        {"video closed early", true, 5.0f, true, R"({"Status":false})"},
        {"video watched to the end", true, 15.0f, false, R"({"Status":true})"},
        {"video skipped once it may be", true, 3.5f, true, R"({"Status":false})"},
        {"interstitial closed early", false, 1.0f, true, "{}"},
        {"interstitial waited out", false, 5.0f, false, "{}"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        auto record = [&seen](const char* tag) {
            return [&seen, tag](NativeAnswer a) { seen.push_back(tag + Seen(a)); };
        };
        if (c.rewarded)
            client->Native->ShowVideoAds("ADPlace_2", record("start:"), record("finish:"));
        else
            client->Native->ShowInterAds("merge", record("start:"), record("finish:"));
        engine::Node* ad = Overlay("DesktopAd");
        ASSERT_NE(ad, nullptr) << c.name;
        Seconds(c.watch);
        if (c.tapsClose) {
            ASSERT_NE(Overlay("DesktopAd"), nullptr) << c.name << ": still showing before the tap";
            Tap(ad, "Close");
        }
        Seconds(0.2f);  // the countdown's last step, then the bridge's one-frame delivery
        EXPECT_EQ(desk->CurrentAd(), nullptr) << c.name;
        EXPECT_EQ(Overlay("DesktopAd"), nullptr) << c.name << ": the overlay goes with the ad";
        EXPECT_EQ(seen, (std::vector<std::string>{"start:{}", std::string("finish:") + c.finish})) << c.name;
        EXPECT_EQ(gameClicks, 0) << c.name;
    }
}

TEST_F(DesktopHostScreensTest, AVideoCanBeSkippedOnlyAfterAFewSecondsAndNamesItsPlacement) {
    std::vector<std::string> seen;
    client->Native->ShowVideoAds("", nullptr, [&seen](NativeAnswer a) { seen.push_back(Seen(a)); });
    engine::Node* ad = Overlay("DesktopAd");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(TextAt(ad, "Placement"), "Placement: shared rewarded video");
    Seconds(0.1f);
    EXPECT_FALSE(ad->Find("Close")->activeSelf());
    EXPECT_EQ(TextAt(ad, "Hint"), "Watch to the end to earn the reward.\nYou can skip in 3 s.");
    Seconds(2.0f);
    EXPECT_FALSE(desk->CurrentAd()->CanSkip());
    EXPECT_EQ(TextAt(ad, "Hint"), "Watch to the end to earn the reward.\nYou can skip in 1 s.");
    Seconds(1.0f);
    ASSERT_TRUE(desk->CurrentAd()->CanSkip());
    EXPECT_TRUE(ad->Find("Close")->activeSelf());
    EXPECT_EQ(TextAt(ad, "Hint"), "Watch to the end to earn the reward.\nSkipping now gives nothing.");
    Tap(ad, "Close");
    Seconds(0.2f);
    EXPECT_EQ(seen, (std::vector<std::string>{R"({"Status":false})"}));
}

TEST_F(DesktopHostScreensTest, CheckoutShowsTheProductAndPayOrCancelAnswersTheOrder) {
    struct Case {
        const char* button;
        const char* answer;
    } cases[] = {{"Panel/Buttons/Pay", R"({"Status":true,"orderId":"desktop-1"})"},
                 {"Panel/Buttons/Cancel", "absent"}};
    for (const auto& c : cases) {
        std::string got = "<none>";
        client->Native->Order(
            *framework::JObject::Parse(R"({"id":3,"name":"Ruby Pack","usPrice":4.99,"count":1})"),
            [&got](NativeAnswer a) { got = Seen(a); });
        engine::Node* checkout = Overlay("DesktopCheckout");
        ASSERT_NE(checkout, nullptr) << c.button;
        EXPECT_EQ(engine::Canvas::RootCanvases().back(), checkout->GetComponent<engine::Canvas>());
        EXPECT_EQ(TextAt(checkout, "Panel/Product"), "Ruby Pack");
        EXPECT_EQ(TextAt(checkout, "Panel/Price"), "$4.99");
        Seconds(3.0f);
        EXPECT_EQ(got, "<none>") << "the order waits for the player";
        Tap(checkout, c.button);
        Frames(1);
        EXPECT_EQ(got, c.answer) << c.button;
        EXPECT_EQ(desk->CurrentCheckout(), nullptr);
        EXPECT_EQ(Overlay("DesktopCheckout"), nullptr);
    }
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(DesktopHostScreensTest, AnOverlayATeardownTookComesBackWhileTheAdRuns) {
    bool paid = false;
    client->Native->ShowVideoAds("ADPlace_1", nullptr,
                                 [&paid](NativeAnswer a) { paid = a && (*a)["Status"]->OptBool(false); });
    engine::Destroy(Overlay("DesktopAd"));  // what a restart does to every kept root
    Frames(1);
    Frames(1);
    engine::Node* ad = Overlay("DesktopAd");
    ASSERT_NE(ad, nullptr) << "built again: the host still shows the ad";
    Seconds(15.0f);
    Frames(1);
    EXPECT_TRUE(paid);
}

TEST(DesktopCheckoutTexts, ProductAndPriceFromTheOrderData) {
    struct Case {
        const char* order;
        const char* product;
        const char* price;
    } cases[] = {
        {R"({"name":"Ruby Pack","desc":"60 rubies","usPrice":0.99,"cnPrice":6})", "Ruby Pack", "$0.99"},
        {R"({"name":"","desc":"60 rubies","cnPrice":6})", "60 rubies",
         "\xC2\xA5"
         "6.00"},
        {R"({"id":7,"usPrice":19.5})", "Product 7", "$19.50"},
        {R"({"usPrice":"4.99"})", "Product", ""},
        {"not json", "Product", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopCheckoutScreen::ProductText(c.order), c.product) << c.order;
        EXPECT_EQ(DesktopCheckoutScreen::PriceText(c.order), c.price) << c.order;
    }
    EXPECT_EQ(DesktopAdScreen::CountdownText(true, 14.2f), "Reward in 15 s");
    EXPECT_EQ(DesktopAdScreen::CountdownText(false, 0.01f), "Ad ends in 1 s");
}

// Renders each overlay over the red game canvas with the software renderer: the overlay's own
// pixels are what shows. HM_SCREENSHOT_DIR=dir also writes DesktopAd.png and DesktopCheckout.png.
TEST_F(DesktopHostScreensTest, OverlaysRenderAboveTheGame) {
    engine::FontLibrary fonts;
    fonts.SetLanguage("en");
    // The pointer is static while fonts is local to this test, so it is cleared at the end. The
    // checks in between are EXPECT and not ASSERT, so a failure still reaches that line.
    engine::Text::SetFontLibrary(&fonts);
    engine::SoftwareRenderer renderer(&fonts);
    const char* dir = std::getenv("HM_SCREENSHOT_DIR");
    auto shoot = [&](const char* name) {
        engine::SceneRenderer scene;
        scene.Render(renderer);
        if (dir != nullptr) {
            EXPECT_TRUE(renderer.SavePng(std::string(dir) + "/" + name + ".png"));
        }
    };
    // The mask drops the alpha byte, so pixels compare directly with 0xRRGGBB values.
    auto rgb = [&](int x, int y) { return renderer.PixelARGB(x, y) & 0xFFFFFFu; };

    shoot("Game");
    EXPECT_EQ(rgb(540, 1800), 0xE03030u) << "the game canvas alone";

    client->Native->ShowVideoAds("ADPlace_1", nullptr, nullptr);
    Seconds(2.0f);
    shoot("DesktopAd");
    // An exact match means the backdrop is opaque; any red showing through would change the value.
    EXPECT_EQ(rgb(540, 1700), 0x101826u) << "the ad's backdrop covers the game";

    // Ends the ad so that its overlay is not in the next picture.
    desk->CloseAd();
    client->Native->Order(*framework::JObject::Parse(R"({"name":"Ruby Pack","usPrice":4.99})"), nullptr);
    Frames(1);
    shoot("DesktopCheckout");
    const uint32_t dimmed = rgb(540, 1850);
    EXPECT_NE(dimmed, 0xE03030u) << "the checkout dims the game";
    // The shift and mask take out the red channel. The game's red is 0xE0, or 224, and must drop
    // below 0x60, or 96, which is less than 43 percent of it.
    EXPECT_LT((dimmed >> 16) & 0xFF, 0x60u);
    engine::Text::SetFontLibrary(nullptr);
}

}  // namespace
