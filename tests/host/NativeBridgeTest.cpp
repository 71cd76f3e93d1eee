#include <gtest/gtest.h>

#include <iomanip>
#include <string>
#include <vector>

#include "client/Defines.h"
#include "client/native/DeviceIdStore.h"
#include "client/native/QRCodeDialog.h"
#include "client/native/QRCodeImage.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/host/HostTestSupport.h"

namespace {

using client::Client;
using client::HostMap;
using client::NativeAnswer;
using client::NativeModule;
using host::FakeHost;

// A started client whose bridge the tests drive.
class NativeBridgeTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override {
        client = StartClient();
        ASSERT_TRUE(Client::IsInited());
        native = client->Native;
        host->ClearCalls();
    }
    Client* client = nullptr;
    NativeModule* native = nullptr;
};

// Init's own callback takes id 1, so the next callback registered, the second one passed to
// ShowVideoAds, gets 2. The null first callback uses up no id and travels as -1.
TEST(NativeBridgeIds, CallbackIdsCountFromOneAndAbsentCallbacksPassMinusOne) {
    hosttest::ClientFixture fresh;
    Client* c = Client::Create();
    c->Init();
    EXPECT_EQ(fresh.InitId(), 1);
    c->Native->ShowVideoAds("ADPlace_1", nullptr, [](NativeAnswer) {});
    auto call = fresh.host->LastCall("showVideoAds");
    ASSERT_TRUE(call);
    EXPECT_EQ(FakeHost::StringArg(*call, 0).value_or(""), "ADPlace_1");
    EXPECT_EQ(FakeHost::IntArg(*call, 1).value_or(0), -1);
    EXPECT_EQ(FakeHost::IntArg(*call, 2).value_or(0), 2);
    fresh.engine.reset();
}

TEST_F(NativeBridgeTest, AnswersArriveOneFrameLaterAndOnlyOncePerId) {
    std::vector<std::string> got;
    native->ConnectSNS("Facebook", [&](NativeAnswer a) { got.push_back(a ? a->ToString() : "absent"); });
    auto call = host->LastCall("connectSNS");
    ASSERT_TRUE(call);
    int id = FakeHost::IntArg(*call, 1).value_or(-1);
    host->Answer(id, R"({"Status":true})");
    // The first answer spends the id, so this second one must be dropped. Two frames are stepped
    // below so that a late duplicate would also show up in got.
    host->Answer(id, R"({"Status":false})");
    EXPECT_TRUE(got.empty());
    Frames(1);
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{R"({"Status":true})"}));
    host->Answer(9999, "{}");
    Frames(1);
    EXPECT_EQ(got.size(), 1u) << "an unknown id is dropped";
}

TEST_F(NativeBridgeTest, ContentThatIsNotAnObjectArrivesAbsent) {
    // Valid JSON that is not an object counts the same as malformed text: the callback still runs,
    // but with a null answer. Callers therefore have to test the answer before reading it.
    const std::vector<std::string> contents = {"", "null", "[1,2]", "\"text\"", "{broken", "true"};
    for (const auto& content : contents) {
        bool called = false;
        // Starts non-null, so a null seen afterwards can only have come from the callback.
        NativeAnswer seen = std::make_shared<framework::JObject>();
        native->CameraScan([&](NativeAnswer a) {
            called = true;
            seen = a;
        });
        host->Answer(FakeHost::IntArg(*host->LastCall("cameraScan"), 0).value_or(-1), content);
        Frames(1);
        EXPECT_TRUE(called) << content;
        EXPECT_EQ(seen, nullptr) << content;
    }
}

TEST_F(NativeBridgeTest, AnswersFromAnotherThreadAreQueuedForTheMainLoop) {
    int calls = 0;
    native->CameraScan([&](NativeAnswer a) { calls += a ? 1 : 100; });
    host->AnswerFromThread(FakeHost::IntArg(*host->LastCall("cameraScan"), 0).value_or(-1), "{}");
    EXPECT_EQ(calls, 0);
    Frames(1);  // handed over at the frame's start, delivered one frame later
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);

    std::vector<int> events;
    native->RegisterEvent("IAP.Result",
                          [&](NativeAnswer a) { events.push_back(a ? (*a)["n"]->OptInt(0) : -1); });
    host->EventFromThread("IAP.Result", R"({"n":5})");
    EXPECT_TRUE(events.empty()) << "not run on the host's thread";
    Frames(1);
    EXPECT_EQ(events, (std::vector<int>{5}));
}

// No frame is stepped in this test, so every listener call seen must have happened inside Event or
// OnEvent itself, in the order of registration.
TEST_F(NativeBridgeTest, EventsRunAtOnceInOrderAndRemovedListenersStop) {
    std::vector<std::string> seen;
    int a = native->RegisterEvent("IAP.Update", [&](NativeAnswer) { seen.push_back("a"); });
    native->RegisterEvent("IAP.Update", [&](NativeAnswer x) { seen.push_back(x ? "b" : "b-absent"); });
    host->Event("IAP.Update", "{}");
    host->Event("Nobody.Listens", "{}");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // Removal needs both the event name and the id RegisterEvent returned; the other listener
    // under the same name stays.
    native->RemoveEvent("IAP.Update", a);
    // Text that does not parse still reaches the listener, as a null answer, which is why
    // "b-absent" is recorded.
    native->OnEvent("IAP.Update", "garbage");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b-absent"}));
}

TEST_F(NativeBridgeTest, ConfigUpdateEventMergesIntoTheThirdLayer) {
    int changes = 0;
    client->Config->AddOnChange([&] { ++changes; });
    // Two keys arrive in one event, yet the change callback must run once: the merge is announced
    // as a whole, not key by key. The values show both in the typed fields and in ThirdConfig.
    host->Event(client::Defines::ConfigUpdateEvent, R"({"SupportCDKey":true,"share_url":"https://x"})");
    EXPECT_TRUE(client->Config->SupportCDKey);
    EXPECT_EQ(client->Config->ShareURL, "https://x");
    EXPECT_EQ((*client->Config->ThirdConfig)["SupportCDKey"]->OptBool(false), true);
    EXPECT_EQ(changes, 1);
}

TEST_F(NativeBridgeTest, LoginPassesTheExtraTextOrAnEmptyObject) {
    native->Login(nullptr, [](NativeAnswer) {});
    EXPECT_EQ(FakeHost::StringArg(*host->LastCall("login"), 0).value_or("?"), "{}");
    // The extra object is sent as compact JSON with its keys in their original order, and the null
    // callback again becomes -1.
    native->Login(framework::JObject::Parse(R"({"type":"guest","n":1})"), nullptr);
    auto call = host->LastCall("login");
    EXPECT_EQ(FakeHost::StringArg(*call, 0).value_or("?"), R"({"type":"guest","n":1})");
    EXPECT_EQ(FakeHost::IntArg(*call, 1).value_or(0), -1);
}

TEST_F(NativeBridgeTest, ReportEventBuildsTheTypedMap) {
    client::ReportParams params = {
        {"s", std::string("txt")},
        {"i", int32_t(7)},
        {"f", 1.5f},
        {"d", 0.1},
        {"l", int64_t(1) << 40},
        {"u", uint64_t(3)},
        {"f01", 0.1f},
        {"dec", client::ReportNumberText{"12.50"}},
    };
    native->ReportEvent("level_up", params);
    auto call = host->LastCall("reportEvent");
    ASSERT_TRUE(call);
    EXPECT_EQ(FakeHost::StringArg(*call, 0).value_or(""), "level_up");
    const auto* map = std::get_if<HostMap>(&call->args.at(1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->initialCapacity, params.size());
    struct Want {
        const char* key;
        client::HostMapValue value;
    } wants[] = {
        {"s", std::string("txt")}, {"i", int32_t(7)}, {"f", 1.5},   {"d", 0.1},
        {"l", 1099511627776.0},    {"u", 3.0},        {"f01", 0.1}, {"dec", 12.5},
    };
    for (const auto& w : wants) {
        auto it = map->entries.find(w.key);
        ASSERT_NE(it, map->entries.end()) << w.key;
        EXPECT_EQ(it->second, w.value) << w.key;
    }

    // Floats and doubles go through their general text (7 and 15 significant digits), not the
    // shortest text that reads back as the same value.
    struct General {
        client::ReportValue value;
        double want;
    } general[] = {
        {1.0f / 3.0f, 0.3333333},
        {123456789.0f, 123456800.0},
        {0.1 + 0.2, 0.3},
        {2.0 / 3.0, 0.666666666666667},
        {1e20, 1e20},
        {int64_t(123456789012345678), 123456789012345678.0},
    };
    for (const auto& g : general) {
        native->ReportEvent("numbers", client::ReportParams{{"v", g.value}});
        auto c = host->LastCall("reportEvent");
        ASSERT_TRUE(c);
        const auto& entries = std::get<HostMap>(c->args.at(1)).entries;
        ASSERT_EQ(entries.count("v"), 1u);
        EXPECT_EQ(entries.at("v"), client::HostMapValue(g.want)) << std::setprecision(17) << g.want;
    }

    native->ReportEvent("session", std::nullopt);
    auto second = host->LastCall("reportEvent");
    ASSERT_TRUE(second);
    const auto* empty = std::get_if<HostMap>(&second->args.at(1));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->initialCapacity, 0u);
    EXPECT_TRUE(empty->entries.empty());
}

// The order of preference is the stored id, then the host's, then the engine's. Blanks are
// stripped before the host's id is judged, so " ab cd-12 " is kept as "abcd-12". Whichever id wins
// is written to the store, and a second read must not ask the host again.
TEST_F(NativeBridgeTest, DeviceIdRules) {
    struct Case {
        const char* name;
        std::string stored;
        std::string hostAnswer;
        std::string want;
        bool asksHost;
    } cases[] = {
        {"stored id wins", "stored-1", "host-1", "stored-1", false},
        {"host id with blanks removed", "", " ab cd-12 ", "abcd-12", true},
        {"all-zero id with a blank", "", "00000000-0000-0000-0000-0000 00000000", "engine-id", true},
        {"empty host answer", "", "", "engine-id", true},
    };
    for (const auto& c : cases) {
        // The id is cached in static state, so each case must reset it or it would see the
        // previous case's id. The host and the engine id source are then set up again.
        NativeModule::ResetStatics();
        NativeModule::SetHost(host);
        NativeModule::SetDeviceUniqueIdentifierSource([] { return std::string("engine-id"); });
        client::DeviceIdStore::Write(c.stored);
        host->SetResult("getDeviceID", c.hostAnswer);
        host->ClearCalls();
        EXPECT_EQ(native->GetDeviceID(), c.want) << c.name;
        EXPECT_EQ(host->CallsOf("getDeviceID").size(), c.asksHost ? 1u : 0u) << c.name;
        EXPECT_EQ(client::DeviceIdStore::Read(), c.want) << c.name << ": kept under UDID";
        EXPECT_EQ(native->GetDeviceID(), c.want) << c.name << ": cached";
        EXPECT_EQ(host->CallsOf("getDeviceID").size(), c.asksHost ? 1u : 0u) << c.name;
    }
    // The next run reads the stored id back without asking the host.
    NativeModule::ResetStatics();
    NativeModule::SetHost(host);
    host->ClearCalls();
    EXPECT_EQ(native->GetDeviceID(), "engine-id");
    EXPECT_TRUE(host->CallsOf("getDeviceID").empty());
    // The store outlives the bridge's statics, so the id is cleared to keep it from winning in a
    // later test.
    client::DeviceIdStore::Write("");
}

// Two failures are told apart by message: an operation the table does not know, and a known one
// whose host method name is empty.
TEST_F(NativeBridgeTest, GetFuncErrorsReachTheCaller) {
    EXPECT_THROW(
        {
            try {
                NativeModule::getFunc("noSuchOp");
            } catch (const client::NativeFuncError& e) {
                EXPECT_STREQ(e.what(), "NativeFunc noSuchOp not found in dict");
                // Rethrown so that EXPECT_THROW still sees the exception after its message was
                // checked.
                throw;
            }
        },
        client::NativeFuncError);
    host->SetMethodName("logout", "");
    try {
        native->Logout();
        ADD_FAILURE() << "expected an error";
    } catch (const client::NativeFuncError& e) {
        EXPECT_STREQ(e.what(), "NativeFunc logout not found");
    }
    host->SetMethodName("quit", "exitNow");
    native->Quit();
    ASSERT_FALSE(host->Calls().empty());
    EXPECT_EQ(host->Calls().back().method, "exitNow") << "the host's own name is called";
}

TEST_F(NativeBridgeTest, HostIsFoundOnceThroughItsActivityAndBridgeClass) {
    EXPECT_EQ(host->LoadAllCalls(), (std::vector<std::string>{"com.hangar.merge.AppActivity"}));
    EXPECT_EQ(host->InstanceFetches(), 1);
    native->Quit();
    native->Home();
    EXPECT_EQ(host->InstanceFetches(), 1);
    ASSERT_TRUE(host->Callback());
    EXPECT_EQ(host->Callback()->InterfaceName(), "host.FakeBridge$Callback");
}

TEST_F(NativeBridgeTest, WebPagesOpenInTheHostOrAsAQRCodeInTVMode) {
    hosttest::TestMenu* menu = MakeMenu();
    native->OpenNativeView("https://example.com/a");
    EXPECT_EQ(FakeHost::StringArg(*host->LastCall("openWebView"), 0).value_or(""), "https://example.com/a");
    EXPECT_TRUE(menu->Pages().empty());

    client->Config->TVMode = true;
    host->ClearCalls();
    native->OpenNativeView("https://example.com/tv");
    EXPECT_TRUE(host->Calls().empty()) << "no host call in TV mode";
    ASSERT_EQ(menu->Pages().size(), 1u);
    auto group = menu->TopGroup();
    ASSERT_TRUE(group);
    ASSERT_EQ(group->Items.size(), 2u) << "backdrop and dialog opened together";
    auto* dialog = group->Items[1].Instance->GetComponent<client::QRCodeDialog>();
    ASSERT_NE(dialog, nullptr);
    // rfind with position 0 is a prefix test, so whatever follows "AlphaBg" in the name does not
    // matter.
    EXPECT_EQ(group->Items[0].Instance->name().rfind("AlphaBg", 0), 0u);
    ASSERT_TRUE(dialog->qrImage);
    EXPECT_EQ(dialog->qrImage->text(), "https://example.com/tv");
    auto* image = dialog->qrImage->GetComponent<engine::Image>();
    ASSERT_TRUE(image && image->sprite);

    auto* close = dialog->node()->Find("Panel/Close")->GetComponent<engine::Button>();
    ASSERT_NE(close, nullptr);
    close->Click();
    Frames(1);
    EXPECT_TRUE(menu->Pages().empty()) << "one step back closes both";
    // The dialog pointer is only compared, not followed, because its node should be gone by now;
    // the Instance handle turning false is what shows the destruction.
    EXPECT_FALSE(dialog != nullptr && group->Items[1].Instance) << "and destroys them";
}

TEST_F(NativeBridgeTest, TypedResultsAndRequestTracking) {
    host->SetResult("isVideoAdsReady", true);
    EXPECT_TRUE(native->IsVideoAdsReady("ADPlace_2"));
    host->SetResult("isVideoAdsReady", std::string("yes"));
    EXPECT_FALSE(native->IsVideoAdsReady("ADPlace_2")) << "a result that is not a bool reads false";
    // A result that is not an object gives an empty object rather than null, so callers can read
    // it without a check.
    host->SetResult("getDeviceInfo", std::string("[]"));
    EXPECT_EQ(native->GetDeviceInfo()->Count(), 0);
    host->SetResult("getDeviceInfo", std::string(R"({"os":"x"})"));
    EXPECT_EQ((*native->GetDeviceInfo())["os"]->OptString(""), "x");

    host->ClearCalls();
    std::string got;
    native->RequestTracking([&](NativeAnswer a) { got = a ? a->ToString() : "absent"; });
    EXPECT_EQ(got, R"({"Status":true})") << "answered at once";
    EXPECT_TRUE(host->Calls().empty());
    // The time is larger than 32 bits can hold, and std::get throws unless the argument was passed
    // as int64_t.
    native->LocalNotification("t", "m", int64_t(1700000000000), true);
    auto call = host->LastCall("localNotification");
    ASSERT_TRUE(call);
    EXPECT_EQ(std::get<int64_t>(call->args.at(2)), 1700000000000);
    EXPECT_EQ(std::get<bool>(call->args.at(3)), true);
}

}  // namespace
