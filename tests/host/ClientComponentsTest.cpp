#include <gtest/gtest.h>

#include "client/NetControlBtn.h"
#include "client/native/NativeBackPress.h"
#include "client/native/SNSButton.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/ui/CommonTip.h"
#include "tests/host/HostTestSupport.h"

namespace {

using client::Client;
using host::FakeHost;

class ClientComponentsTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override {
        client::NativeBackPress::Reset();
        client = StartClient();
        ASSERT_TRUE(Client::IsInited());
        host->ClearCalls();
    }
    void TearDown() override { client::NativeBackPress::Reset(); }
    Client* client = nullptr;
};

TEST_F(ClientComponentsTest, NetworkButtonsFollowTheirSettingAtStartAndOnChange) {
    struct Case {
        client::NetBtnType type;
        const char* key;
        bool initial;
    } cases[] = {{client::NetBtnType::Feedback, "SupportFeedback", true},
                 {client::NetBtnType::CDKey, "SupportCDKey", false},
                 {client::NetBtnType::SNS, "SupportSNS", false}};
    for (const auto& c : cases) {
        engine::Node* n = engine::Node::Create(c.key);
        // The type is set before the first frame, because the component picks its setting when it
        // starts.
        n->AddComponent<client::NetControlBtn>()->type = c.type;
        Frames(1);
        EXPECT_EQ(n->activeSelf(), c.initial) << c.key;
        auto layer = std::make_shared<framework::JObject>();
        layer->Add(c.key, !c.initial);
        client->Config->UpdateServerConfig(layer);
        // No frame runs between the update and this check, so the change must reach the button at
        // once. CDKey starts hidden and has to turn visible here, so a hidden node must still hear
        // the change.
        EXPECT_EQ(n->activeSelf(), !c.initial) << c.key << " after OnChange";
        engine::Destroy(n);
        // The frame lets the removal finish, so the next update would call into a gone button if
        // it were still subscribed.
        Frames(1);
        EXPECT_NO_THROW(client->Config->UpdateServerConfig(nullptr)) << "destroyed buttons unsubscribed";
    }
}

TEST_F(ClientComponentsTest, SnsButtonConnectsOnceAndRemembersIt) {
    auto make = [&] {
        engine::Node* n = engine::Node::Create("Facebook");
        n->AddComponent<engine::Image>();
        n->AddComponent<engine::Button>();
        n->AddComponent<client::SNSButton>()->type = client::SNSType::Facebook;
        Frames(1);
        return n;
    };
    engine::Node* n = make();
    EXPECT_EQ(client::SNSButton::StateKey(client::SNSType::Google), "SNS_Google");
    auto* button = n->GetComponent<engine::Button>();
    ASSERT_TRUE(button->interactable());

    button->Click();
    auto call = host->LastCall("connectSNS");
    ASSERT_TRUE(call);
    EXPECT_EQ(FakeHost::StringArg(*call, 0).value_or(""), "Facebook");
    host->Answer(FakeHost::IntArg(*call, 1).value_or(-1), R"({"Status":false})");
    Frames(1);
    EXPECT_TRUE(button->interactable()) << "a failed connect changes nothing";
    ASSERT_NE(framework::CommonTip::Instance(), nullptr) << "the failure shows a toast";
    ASSERT_TRUE(framework::CommonTip::Instance()->text);
    EXPECT_EQ(framework::CommonTip::Instance()->text->text, "Connect Failed!");
    EXPECT_FALSE(framework::PlayerPrefsAES::GetBool("SNS_Facebook", false));

    button->Click();
    // LastCall gives the newest request, so this answers the second click and not the failed first
    // one.
    host->Answer(FakeHost::IntArg(*host->LastCall("connectSNS"), 1).value_or(-1), R"({"Status":true})");
    Frames(1);
    EXPECT_FALSE(button->interactable());
    EXPECT_TRUE(n->GetComponent<engine::Image>()->grey);
    EXPECT_TRUE(framework::PlayerPrefsAES::GetBool("SNS_Facebook", false));

    engine::Node* again = make();  // the stored state greys a new button at start
    EXPECT_FALSE(again->GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(again->GetComponent<engine::Image>()->grey);
}

TEST_F(ClientComponentsTest, BackKeyQuitsOnlyOnAndroid) {
    engine::Node::Create("Back")->AddComponent<client::NativeBackPress>();
    Frames(1);
    client::NativeBackPress::BackKeyReleased();
    Frames(1);
    EXPECT_TRUE(host->CallsOf("quit").empty());
    // The earlier release was used up while the switch was off, so turning it on must not quit by
    // itself.
    client::NativeBackPress::SetRunsOnAndroid(true);
    Frames(1);
    EXPECT_TRUE(host->CallsOf("quit").empty()) << "a release is seen once";
    client::NativeBackPress::BackKeyReleased();
    Frames(1);
    EXPECT_EQ(host->CallsOf("quit").size(), 1u);
}

TEST_F(ClientComponentsTest, BackKeyReleaseThatNoComponentSawIsNotActedOnLater) {
    client::NativeBackPress::SetRunsOnAndroid(true);
    client::NativeBackPress::BackKeyReleased();  // no back-key component exists yet
    Frames(1);
    engine::Node::Create("Back")->AddComponent<client::NativeBackPress>();
    Frames(3);
    EXPECT_TRUE(host->CallsOf("quit").empty()) << "an old release does not quit a later screen";
    client::NativeBackPress::BackKeyReleased();
    Frames(1);
    EXPECT_EQ(host->CallsOf("quit").size(), 1u);
}

}  // namespace
