#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "engine/core/Log.h"
#include "engine/time/Timer.h"
#include "game/hangar/PlaneSprite.h"
#include "tests/game/economy/EconomyTestSupport.h"

using economytest::D;
using engine::decimal;
using engine::LogCapture;
using engine::LogLevel;
using game::CPlayerPrefs;
using game::GameData;
using game::Utils;

namespace {

// Four rows; index 3 is the first with the 1.17 buy rate.
const char* FOUR_ROWS = R"({"OtherVer": "_Car", "StartScale": false, "PlaneData": [
    {"price": "1000", "earnings": "4"}, {"price": "3500", "earnings": "11"},
    {"price": "12200", "earnings": "29"}, {"price": "1000", "earnings": "79"}]})";

class CatalogueTest : public economytest::EconomyFixture {};

// A purchase multiplies the price currently asked, discount included, by the buy rate and stores
// the truncated result as the new base; the discount is then applied to that base on reading. For
// index 0 at level 1: 950 x 1.07 = 1016.5, stored as 1016, shown as 1016 x 0.95 = 965.20.
TEST_F(CatalogueTest, PricesGrowWithEachCoinPurchase) {
    MakeGameData(FOUR_ROWS);
    struct Case {
        int index;
        int discountLevel;
        std::vector<const char*> prices;  // before the first purchase, then after each one
    };
    const std::vector<Case> cases = {
        // 1.07 below index 3: 1000, trunc(1070), trunc(1144.9), trunc(1224.08) ...
        {0, 0, {"1000", "1070", "1144", "1224"}},
        {1, 0, {"3500", "3745", "4007"}},
        // 1.17 from index 3 on.
        {3, 0, {"1000", "1170", "1368", "1600"}},
        // 10 % discount enters again with every purchase: 900, stored 1053 -> 947.7, ...
        {3, 2, {"900.0", "947.7", "997.2"}},
        {0, 1, {"950.00", "965.20", "980.40"}},
    };
    for (const Case& c : cases) {
        // Prices live in the preferences under a key for each index, and index 3 occurs in two
        // cases, so without this clearing the discount case would start from the price that the
        // undiscounted one left behind.
        Utils::Reset();
        CPlayerPrefs::DeleteAll();
        Utils::SetUnlockedDisLevel(c.discountLevel);
        for (size_t k = 0; k < c.prices.size(); ++k) {
            EXPECT_EQ(Utils::GetPrice(c.index).ToString(), c.prices[k])
                << "index " << c.index << " level " << c.discountLevel << " purchase " << k;
            Utils::SetPrice(c.index);
        }
        // The value is 1 even after three or four purchases, so it marks that a stored price
        // exists and does not count how many were bought.
        EXPECT_EQ(CPlayerPrefs::GetInt("plane_buy_num_" + std::to_string(c.index), 0), 1);
    }
}

TEST_F(CatalogueTest, EveryDiscountLevelEntersAsItsExactDecimal) {
    MakeGameData(FOUR_ROWS);
    // Catalogue 1000 at index 3: 1000 x decimal(1 - DisPercent[level]) with the float factor
    // rounded to 7 digits, so 1 - 0.35f is exactly 0.65. Stored levels outside the table count as
    // the nearest one.
    const std::pair<int, const char*> cases[] = {{0, "1000"},  {1, "950.00"}, {2, "900.0"},  {3, "850.00"},
                                                 {4, "800.0"}, {5, "750.00"}, {6, "650.00"}, {7, "550.00"},
                                                 {8, "400.0"}, {99, "400.0"}, {-3, "1000"}};
    for (auto [level, price] : cases) {
        Utils::SetUnlockedDisLevel(level);
        EXPECT_EQ(Utils::GetPrice(3).ToString(), price) << "level " << level;
    }
}

TEST_F(CatalogueTest, UnreadableStoredPriceFallsBackToTheCatalogueNotToFree) {
    MakeGameData(FOUR_ROWS);
    // The mark must be set together with the price text, because it says that a stored price
    // exists; the text "12e3" is one that the price reader does not accept.
    CPlayerPrefs::SetInt("plane_buy_num_3", 1);
    CPlayerPrefs::SetString("plane_price_3", "12e3");
    LogCapture log;
    EXPECT_EQ(Utils::GetPrice(3).ToString(), "1000");
    EXPECT_EQ(Utils::GetPrice(3).ToString(), "1000");
    // Two reads give one error, so the fallback is not reported anew each time a price is asked
    // for.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The next purchase stores a readable base again.
    Utils::SetPrice(3);
    // The purchase starts from the catalogue fallback: 1000 x 1.17 = 1170.
    EXPECT_EQ(CPlayerPrefs::GetString("plane_price_3", ""), "1170");
    EXPECT_EQ(Utils::GetPrice(3).ToString(), "1170");
    // A plain decimal read still gives its default for such a text.
    CPlayerPrefs::SetString("other_value", "x");
    EXPECT_EQ(Utils::GetDecimal("other_value", 7), decimal(7));
}

TEST_F(CatalogueTest, DiscountExampleIsShownRounded) {
    MakeGameData(FOUR_ROWS);
    Utils::SetUnlockedDisLevel(2);
    // The exact price keeps its decimals for calculation, and only the display text is rounded to
    // a whole number below 1000, so 947.7 is shown as 948 while 947.7 is what gets compared.
    EXPECT_EQ(Utils::FormatCoinText(Utils::GetPrice(3)), "900");
    Utils::SetPrice(3);
    EXPECT_EQ(CPlayerPrefs::GetString("plane_price_3", ""), "1053");
    EXPECT_EQ(Utils::GetPrice(3), D("947.7"));
    EXPECT_EQ(Utils::FormatCoinText(Utils::GetPrice(3)), "948");
    // The stored base is read back after a restart.
    Utils::Reset();
    // Both the base of 1053 and discount level 2 must outlive the reset, since 947.7 is 1053 x
    // 0.9.
    EXPECT_EQ(Utils::GetPrice(3), D("947.7"));
}

// Each configuration must load without failing, whatever its shape. The second case follows one
// that set "_Car" and false yet expects an empty suffix and true, so static values of an earlier
// catalogue must not carry over. A number given as OtherVer becomes its text, and a PlaneData that
// is not an array counts as no rows.
TEST_F(CatalogueTest, ConfigurationMembersAndDefaults) {
    struct Case {
        const char* config;
        const char* otherVer;
        bool startScale;
        int rows;
    };
    const Case cases[] = {
        {FOUR_ROWS, "_Car", false, 4},
        {R"({"PlaneData": [{"price": "10", "earnings": "1"}]})", "", true, 1},
        {R"([1, 2, 3])", "", true, 0},
        {"not json at all", "", true, 0},
        {R"({"OtherVer": 5, "StartScale": "yes", "PlaneData": {"price": "1"}})", "5", true, 0},
    };
    for (const Case& c : cases) {
        GameData* data = MakeGameData(c.config);
        EXPECT_EQ(GameData::OtherVer, c.otherVer) << c.config;
        EXPECT_EQ(GameData::StartScale, c.startScale) << c.config;
        EXPECT_EQ(data->_planeData->Count(), c.rows) << c.config;
        EXPECT_EQ(static_cast<int>(data->PlaneInfos.size()), c.rows) << c.config;
        // The lookup gives an object that can be dereferenced even when the configuration is an
        // array or no JSON at all; absence is told by IsNone, not by a null pointer.
        EXPECT_TRUE(GameData::GetConfig("Missing")->IsNone());
        engine::Destroy(data->node());
        eng->RunFrames(1);
    }
}

TEST_F(CatalogueTest, MissingOrBadRowsNeverGiveAFreePlane) {
    // The atlas decides six levels; the catalogue has three rows, one of them free.
    std::string atlas = R"({"sprites":[)";
    for (int i = 0; i < 6; ++i)
        atlas +=
            std::string(i ? "," : "") + R"({"name":"plane0)" + std::to_string(i) + R"(","file":"none.svg"})";
    WriteAsset("Atlas/SidePlane.atlas.json", atlas + "]}");
    engine::Node::Create("Sprites")->AddComponent<game::PlaneSprite>();
    ASSERT_EQ(game::PlaneSprite::PlaneCount(), 6);
    LogCapture log;
    GameData* data = MakeGameData(R"({"PlaneData": [
        {"price": "1000", "earnings": "4"}, {"price": "0", "earnings": "11"}, {"price": "5000", "earnings": "x"}]})");
    const char* prices[] = {"1000", "4000", "16000", "64000", "256000", "1024000", "4096000"};
    const char* earnings[] = {"4", "8", "16", "32", "64", "128", "256"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(data->GetPrice(i).ToString(), prices[i]) << i;
        EXPECT_EQ(data->GetEarnings(i).ToString(), earnings[i]) << i;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
    EXPECT_EQ(data->PlaneInfos.size(), 6u);

    // Without any readable row nothing can be bought with coins.
    GameData* empty = MakeGameData(R"({"PlaneData": [{"price": "-1", "earnings": "1"}]})");
    for (int i : {0, 1, 5, 9}) {
        EXPECT_EQ(empty->GetPrice(i), decimal::MaxValue()) << i;
        EXPECT_EQ(empty->GetEarnings(i), decimal(0)) << i;
    }
    EXPECT_EQ(empty->GetPrice(-1), decimal::MaxValue());
}

TEST_F(CatalogueTest, ShopRowsAndUnlocking) {
    Utils::SetUnlockedPlaneLevel(3);
    GameData* data = MakeGameData(FOUR_ROWS);
    int redPoints = 0;
    data->redPointShown.AddListener([&] { ++redPoints; });
    std::vector<bool> visible;
    for (const auto& info : data->PlaneInfos) visible.push_back(info.Visible);
    EXPECT_EQ(visible, (std::vector<bool>{true, true, false, false}));
    EXPECT_FLOAT_EQ(data->PlaneInfos[0].Speed, 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(data->PlaneInfos[2].Speed, 1.25f / 6.0f);
    EXPECT_FLOAT_EQ(data->PlaneInfos[2].Earnings, 1.25f / 6.0f - 0.1f);

    Utils::SetUnlockedPlaneLevel(4);
    EXPECT_TRUE(data->PlaneInfos[2].Visible);
    EXPECT_FALSE(data->PlaneInfos[3].Visible);
    EXPECT_EQ(redPoints, 1);
    EXPECT_EQ(CPlayerPrefs::GetInt("unlocked_plane", 0), 4);
}

// Keys count from 1 while indices count from 0, so index 6 reads "Name_7" plus the suffix. The
// suffix is looked up at each call, which is why changing OtherVer afterwards takes effect, and a
// key without a translation comes back as its own text.
TEST_F(CatalogueTest, PlaneNamesUseTheVariantSuffix) {
    WriteAsset("en/ClientScriptText.json", R"({"Name_7": "Seven", "Name_7_Car": "Seven car"})");
    framework::Localization::Init(framework::LanguageEnum::en);
    framework::LocalizedDict::Ins().Load("ClientScriptText");
    GameData* data = MakeGameData(R"({"PlaneData": []})");
    EXPECT_EQ(data->GetPlaneName(6), "Seven");
    GameData::OtherVer = "_Car";
    EXPECT_EQ(data->GetPlaneName(6), "Seven car");
    EXPECT_EQ(data->GetPlaneName(7), "Name_8_Car");
}

TEST_F(CatalogueTest, InterstitialPacing) {
    framework::JObjectPtr table = framework::JObject::Parse(R"({"merge": 3, "openBox": 1})");
    MakeGameData(FOUR_ROWS);
    Seams().SetAds(std::make_unique<hangartest::RecordingAds>(rec));
    rec.channelAdTable = table;
    LogCapture log;
    GameData::OnConfigChange();
    EXPECT_TRUE(GameData::IsChannelAd);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[IsChannelAd]=True"));
    std::string merge, box, other;
    for (int i = 0; i < 6; ++i) {
        merge += GameData::SetChannelAdCount("merge") ? 'y' : 'n';
        box += GameData::SetChannelAdCount("openBox") ? 'y' : 'n';
        other += GameData::SetChannelAdCount("ADPlace_1") ? 'y' : 'n';
    }
    EXPECT_EQ(merge, "nnynny");
    EXPECT_EQ(box, "yyyyyy");
    EXPECT_EQ(other, "yyyyyy");
    EXPECT_TRUE(GameData::SetChannelAdCount(""));

    rec.channelAdTable = framework::JObject::Parse("{}")->Get("ChannelAd");
    GameData::OnConfigChange();
    EXPECT_FALSE(GameData::IsChannelAd);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[IsChannelAd]=False"));
}

TEST_F(CatalogueTest, PacingFollowsTheClientConfigurationAndItsChanges) {
    client::Client* c = client::Client::Create();
    ASSERT_NE(c->Config, nullptr);
    // The server configuration is set before the catalogue exists, so the first assertion on the
    // flag covers the read at load and not a change event.
    c->Config->UpdateServerConfig(framework::JObject::Parse(R"({"ChannelAd": {"merge": 3}})"));
    LogCapture log;
    GameData* data = MakeGameData(FOUR_ROWS);
    // Read once when the catalogue loads.
    EXPECT_TRUE(GameData::IsChannelAd);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[IsChannelAd]=True"));
    std::string merge;
    for (int i = 0; i < 3; ++i) merge += GameData::SetChannelAdCount("merge") ? 'y' : 'n';
    EXPECT_EQ(merge, "nny");

    // Read again on every change of the configuration.
    c->Config->UpdateThirdConfig(framework::JObject::Parse(R"({"ChannelAd": {"merge": 1}})"));
    EXPECT_TRUE(GameData::SetChannelAdCount("merge"));
    // The flag is cleared by hand as a probe: only a new read of the configuration can set it
    // again, and an update with null has to cause one too.
    GameData::IsChannelAd = false;
    c->Config->UpdateThirdConfig(nullptr);
    EXPECT_TRUE(GameData::IsChannelAd);

    // A destroyed catalogue stops listening.
    engine::Destroy(data->node());
    eng->RunFrames(1);
    // The same probe after the catalogue is gone: the flag must now stay false, because no
    // listener is left to read the configuration.
    GameData::IsChannelAd = false;
    c->Config->UpdateThirdConfig(nullptr);
    EXPECT_FALSE(GameData::IsChannelAd);
}

TEST_F(CatalogueTest, FreePurchaseComesBackAfterFiveMinutesOfGameTime) {
    GameData* data = MakeGameData(FOUR_ROWS);
    std::vector<bool> marker;
    data->freeTipChanged.AddListener([&](bool shown) { marker.push_back(shown); });
    data->SetAdBuy();
    EXPECT_FALSE(data->CanAdBuy);
    eng->RunFrames(299 * 10, 10.0f);
    EXPECT_FALSE(data->CanAdBuy);
    eng->RunFrames(11, 10.0f);
    EXPECT_TRUE(data->CanAdBuy);
    EXPECT_EQ(marker, (std::vector<bool>{false, true}));
}

TEST_F(CatalogueTest, EveryStartRegistersTheDailyReminder) {
    WriteAsset(
        "en/ClientScriptText.json",
        R"({"Notification_Repeat": "Come back!", "Notification_Repeat_Car": "Cars wait!", "Notification_Send": "Planes wait"})");
    framework::Localization::Init(framework::LanguageEnum::en);
    framework::LocalizedDict::Ins().Load("ClientScriptText");
    Seams().SetNotifications(std::make_unique<hangartest::RecordingNotifications>(rec));
    const std::vector<std::string>& registered = rec.repeats;
    const std::vector<std::string>& sent = rec.sent;
    MakeGameData(FOUR_ROWS);
    MakeGameData(FOUR_ROWS);
    // The configuration's variant suffix picks the key. The module keeps the reminder in memory
    // only, so a later start must register it again for the next pause to hand it over.
    EXPECT_EQ(registered, (std::vector<std::string>{"Cars wait!@8:30", "Cars wait!@8:30"}));
    EXPECT_TRUE(GameData::PushRepeat());
    eng->NotifyPause(true);
    eng->NotifyPause(false);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "Planes wait+7200");
}

}  // namespace

namespace {

TEST_F(CatalogueTest, FirstRunMarksTheReminderEvenWithoutNotifications) {
    // A build without notifications: the reminder seam keeps its default.
    ASSERT_FALSE(Seams().HasNotifications());
    ASSERT_FALSE(GameData::PushRepeat());
    MakeGameData(FOUR_ROWS);
    EXPECT_TRUE(GameData::PushRepeat());
}

// Guards the shipped data: the catalogue, the side atlas and the top atlas must agree on the
// number of levels, so adding a plane means extending all three.
TEST_F(CatalogueTest, PackagedCatalogueMatchesThePlaneAtlases) {
    engine::ResourceLoader::SetPackagedRoot(std::string(HM_SOURCE_DIR) + "/assets");
    LogCapture log;
    engine::Node::Create("Sprites")->AddComponent<game::PlaneSprite>();
    // Built directly and not through MakeGameData, which would write a configuration into the
    // temporary root instead of using the packaged one.
    auto* data = engine::Node::Create("GameData")->AddComponent<GameData>();
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    int levels = game::PlaneSprite::PlaneCount();
    EXPECT_GT(levels, 0);
    EXPECT_EQ(data->_planeData->Count(), levels);
    EXPECT_EQ(game::PlaneSprite::Ins->upPlane->SpriteCount(), levels);
    for (int i = 0; i < levels; ++i) {
        EXPECT_NE(game::PlaneSprite::Ins->GetSpriteByIndex(i, game::PlaneType::Side), nullptr) << i;
        EXPECT_NE(game::PlaneSprite::Ins->GetSpriteByIndex(i, game::PlaneType::Up), nullptr) << i;
    }
    // A new player must be able to pay for the first plane from the starting coins.
    EXPECT_LE(Utils::GetPrice(0), game::CurrencyController::GetTotalCoin());
}

// Indices are padded to two digits, and a type outside the known ones gives an empty name.
TEST(PlaneSpriteNames, TypeAndIndex) {
    EXPECT_EQ(game::PlaneSprite::SpriteName(0, game::PlaneType::Side), "plane00");
    EXPECT_EQ(game::PlaneSprite::SpriteName(9, game::PlaneType::Side), "plane09");
    EXPECT_EQ(game::PlaneSprite::SpriteName(10, game::PlaneType::Side), "plane10");
    EXPECT_EQ(game::PlaneSprite::SpriteName(5, game::PlaneType::Up), "planetop05");
    EXPECT_EQ(game::PlaneSprite::SpriteName(40, game::PlaneType::Up), "planetop40");
    EXPECT_EQ(game::PlaneSprite::SpriteName(3, static_cast<game::PlaneType>(2)), "");
}

}  // namespace

namespace {

// MoveToTarget needs a component as owner, whose life bounds the movement; it needs no behaviour
// of its own.
class Owner : public engine::Component {};

TEST_F(CatalogueTest, MoveToTargetArrivesThenRemovesTheItem) {
    engine::Node* ownerNode = engine::Node::Create("Owner");
    auto* owner = ownerNode->AddComponent<Owner>();
    engine::Node* item = engine::Node::Create("Coin");
    item->SetPosition({1.0f, 2.0f, 0.0f});
    engine::Ref<engine::Node> ref(item);
    // speed 1: u reaches 0.4 after 0.4 s of game time (20 physics steps of 0.02 s).
    Utils::MoveToTarget(owner, item, {5.0f, -3.0f, 0.0f}, 1.0f);
    engine::Vector3 last = item->position();
    int frames = 0;
    // The position is read before each frame, because the item may be gone after it; the limit of
    // 200 ends the loop if the item is never removed.
    while (ref && frames < 200) {
        last = ref->position();
        eng->RunFrames(1, 50.0f);
        ++frames;
    }
    EXPECT_FALSE(ref);
    EXPECT_FLOAT_EQ(last.x, 5.0f);
    EXPECT_FLOAT_EQ(last.y, -3.0f);
    // Twenty steps are the least the movement can take; the upper bound leaves three frames for
    // starting it and removing the item.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 23);

    // An item whose owner goes away stays where it was.
    engine::Node* other = engine::Node::Create("Other");
    other->SetPosition({0.0f, 0.0f, 0.0f});
    engine::Ref<engine::Node> otherRef(other);
    Utils::MoveToTarget(owner, other, {9.0f, 9.0f, 0.0f}, 10.0f);
    engine::Destroy(ownerNode);
    // Thirty frames are more than the slower movement above needed, so an item still short of its
    // target shows that the movement stopped with its owner.
    eng->RunFrames(30, 50.0f);
    ASSERT_TRUE(otherRef);
    EXPECT_LT(otherRef->position().x, 9.0f);
}

}  // namespace
