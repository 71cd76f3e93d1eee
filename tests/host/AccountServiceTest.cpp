// The account service spoken to directly, against a loopback peer: the requests' form fields, the
// answers read, the secrets kept out of the log, and the start-up login with stored credentials.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ServiceBases.h"
#include "client/login/LoginModule.h"
#include "client/login/ZNPassLogin.h"
#include "client/login/ZNPassUI.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/ui/CommonTip.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/FramePump.h"
#include "tests/support/LoopbackServer.h"

namespace {

using client::ZNPassLogin;
using client::ZNPassUI;

class AccountServiceTest : public ::testing::Test, public hosttest::ClientFixture {
protected:
    void SetUp() override {
        server.server().Post(R"(/ucenter/user/(\w+))",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 std::lock_guard lock(mutex);
                                 requests.push_back(req.path + "?" + req.body);
                                 res.set_content(answer, "application/json");
                             });
        client::ServiceBases bases;
        bases.account = server.Start();
        client::ServiceBases::Install(bases);
    }
    void TearDown() override { server.Stop(); }
    void SetAnswer(std::string a) {
        std::lock_guard lock(mutex);
        answer = std::move(a);
    }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    std::string Tip() {
        auto* tip = framework::CommonTip::Instance();
        return tip && tip->text ? tip->text->text : std::string();
    }
    // Runs a login request and waits for its answer.
    framework::JObjectPtr Await(const std::function<void(ZNPassLogin::LoginCallback)>& start) {
        bool done = false;
        framework::JObjectPtr result;
        start([&](framework::JObjectPtr r) {
            result = r;
            done = true;
        });
        EXPECT_TRUE(testsupport::StepUntil(*engine, [&] { return done; }));
        return result;
    }

    testsupport::BasicLoopbackServer<> server;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::string answer = R"({"code":0,"data":{}})";
};

TEST_F(AccountServiceTest, LoginSendsTheFormAndReadsTheAnswerWithoutLoggingSecrets) {
    client::Client* c = StartClient();
    c->Config->Log = true;
    ZNPassLogin::SetAppID("app-9");
    framework::PlayerPrefsAES::SetString(ZNPassLogin::ZNPASS_USERNAME, "stored_name");
    framework::PlayerPrefsAES::SetString(ZNPassLogin::ZNPASS_PASSWORD, "stored-pass");
    SetAnswer(R"({"code":0,"data":{"open_id":"oid-1","token":"tok-SECRET","id_card":true}})");
    engine::LogCapture log;
    framework::JObjectPtr r = Await([](auto cb) { ZNPassLogin::Login("pilot_one", "pw-SECRET", cb); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ToString(), R"({"type":"zuno","appid":"app-9","openid":"oid-1","token":"tok-SECRET"})");
    EXPECT_TRUE(ZNPassLogin::isBindCard);
    // Without "username" and "password" in the answer the typed ones replace the stored ones, so
    // the next start logs in as this account.
    EXPECT_EQ(ZNPassLogin::Username(), "pilot_one");
    EXPECT_EQ(ZNPassLogin::Password(), "pw-SECRET");
    ASSERT_EQ(Requests().size(), 1u);
    const std::string device = c->Native->GetDeviceID();
    EXPECT_EQ(Requests()[0],
              "/ucenter/user/login_with_username?username=pilot_one&pwd=pw-SECRET&appid=app-9&device=" +
                  device + "&version=1000000");
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(log.Contains("Username=pilot_one"));

    // A visitor login types nothing: without them in the answer the stored ones stay.
    SetAnswer(R"({"code":0,"data":{"open_id":"o3","token":"t3"}})");
    ASSERT_TRUE(Await([](auto cb) { ZNPassLogin::QuickLogin(cb); }));
    EXPECT_EQ(ZNPassLogin::Username(), "pilot_one");
    EXPECT_EQ(ZNPassLogin::Password(), "pw-SECRET");
    // The answer's own user name and password replace the stored ones.
    SetAnswer(
        R"({"code":0,"data":{"username":"visitor_77","password":"v-pass","open_id":"o2","token":"t2"}})");
    r = Await([](auto cb) { ZNPassLogin::QuickLogin(cb); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(ZNPassLogin::isBindCard);
    EXPECT_EQ(ZNPassLogin::Username(), "visitor_77");
    EXPECT_EQ(ZNPassLogin::Password(), "v-pass");
    EXPECT_EQ(Requests().back(),
              "/ucenter/user/login_with_visitor?appid=app-9&device=" + device + "&version=1000000");
}

TEST_F(AccountServiceTest, FailedAnswersGiveNoResultAndTheServicesTip) {
    StartClient();
    struct Case {
        const char* answer;
        const char* tip;  // nullptr: the localized general failure
    } cases[] = {{R"({"code":1,"msg":"wrong password"})", "wrong password"},
                 {R"({"code":"2","msg":"code as text"})", "code as text"},
                 {"not json", nullptr},
                 {"[]", nullptr},
                 {R"({"msg":"no code"})", "no code"}};
    for (const Case& k : cases) {
        SetAnswer(k.answer);
        framework::JObjectPtr r = Await([](auto cb) { ZNPassLogin::Register("pilot_one", "secret1", cb); });
        EXPECT_FALSE(r) << k.answer;
        EXPECT_EQ(Tip(), k.tip ? std::string(k.tip)
                               : framework::LocalizedUtil::t("GAMECLIENT_ZNPASSLOGIN_REQUESTCALLBACK"))
            << k.answer;
    }
    EXPECT_EQ(ZNPassLogin::Username(), "") << "a refused registration keeps nothing it typed";
    EXPECT_EQ(ZNPassLogin::Password(), "");
}

TEST_F(AccountServiceTest, BindingIsTrueOnlyForCodeZero) {
    StartClient();
    ZNPassLogin::Token = "tok";
    struct Case {
        const char* answer;
        bool bound;
        const char* tip;
    } cases[] = {{R"({"code":0})", true, ""},
                 {R"({"code":3,"msg":"card taken"})", false, "card taken"},
                 {R"({})", false, "实名认证失败"}};
    for (const Case& k : cases) {
        SetAnswer(k.answer);
        bool done = false, bound = !k.bound;
        ZNPassLogin::BindCard("王小明", "110101199003074514", [&](bool b) {
            bound = b;
            done = true;
        });
        ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return done; }));
        EXPECT_EQ(bound, k.bound) << k.answer;
        if (*k.tip) {
            EXPECT_EQ(Tip(), k.tip) << k.answer;
        }
    }
    EXPECT_TRUE(Requests().back().starts_with("/ucenter/user/bind_card?cardname="));
}

TEST_F(AccountServiceTest, AStoredAccountNameMakesTheStartLogInToTheService) {
    framework::PlayerPrefsAES::SetString(ZNPassLogin::ZNPASS_USERNAME, "pilot_one");
    framework::PlayerPrefsAES::SetString(ZNPassLogin::ZNPASS_PASSWORD, "secret1");
    SetAnswer(R"({"code":0,"data":{"open_id":"o","token":"t","id_card":true}})");
    client::Client* c = StartClient();
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return client::Client::IsInited(); }));
    EXPECT_TRUE(c->Config->UseZuno);
    ASSERT_TRUE(c->Login->LoginData);
    EXPECT_EQ((*c->Login->LoginData)["openid"]->OptString(), "o");
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_TRUE(
        Requests()[0].starts_with("/ucenter/user/login_with_username?username=pilot_one&pwd=secret1&"));
}

TEST_F(AccountServiceTest, WithoutStoredCredentialsTheStartGoesOnAtOnce) {
    client::Client* c = StartClient();
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return client::Client::IsInited(); }));
    EXPECT_FALSE(c->Login->LoginData);
    EXPECT_TRUE(Requests().empty());
}

TEST(AccountChecks, RegistrationAndBindingCheckInOrder) {
    struct Reg {
        const char *name, *pwd, *repeat, *problem;
    } regs[] = {{"", "", "", "UI_ZNPASSUI_DOLOGIN"},
                {"pilot_one", "", "x", "UI_ZNPASSUI_DOLOGIN_1"},
                {"pilot_one", "secret1", "", "UI_ZNPASSUI_DOREGISTER"},
                {"abc", "secret1", "secret1", "UI_ZNPASSUI_DOREGISTER_1"},
                {"pilot one", "secret1", "secret1", "UI_ZNPASSUI_DOREGISTER_1"},
                {"pilot_one", "abcdefghijklmnopq", "abcdefghijklmnopq", "UI_ZNPASSUI_DOREGISTER_2"},
                {"pilot_one", "pass word", "pass word", "UI_ZNPASSUI_DOREGISTER_2"},
                {"pilot_one", "secret1", "secret2", "UI_ZNPASSUI_DOREGISTER_3"},
                {"pilot_one", "Se.cr<t>?1", "Se.cr<t>?1", ""}};
    for (const Reg& r : regs)
        EXPECT_EQ(ZNPassUI::RegisterProblem(r.name, r.pwd, r.repeat), r.problem) << r.name << "/" << r.pwd;
    struct Bind {
        const char *name, *id, *problem;
    } binds[] = {{"", "", "请输入姓名"},
                 {"Wang", "110101199003074514", "您输入的姓名不正确"},
                 {"王", "110101199003074514", "您输入的姓名不正确"},
                 {"王小明", "", "请输入身份证号"},
                 {"王小明", "110101199013074514", "您输入的身份证号不正确"},
                 {"王小明", "11010119900307451", "您输入的身份证号不正确"},
                 {"王小明", "11010119900307451X", ""},
                 {"阿·买提", "11010190030745", ""}};
    for (const Bind& b : binds)
        EXPECT_EQ(ZNPassUI::BindProblem(b.name, b.id), b.problem) << b.name << "/" << b.id;
}

class AccountScreenTest : public AccountServiceTest {
protected:
    void Click(const char* path) {
        ZNPassUI* ui = ZNPassUI::Current();
        ASSERT_TRUE(ui);
        engine::Node* n = ui->node()->Find(path);
        ASSERT_TRUE(n && n->activeInHierarchy()) << path;
        n->GetComponent<engine::Button>()->Click();
        Frames(1);
    }
    void TypeInto(const char* path, const char* text) {
        engine::Node* n = ZNPassUI::Current()->node()->Find(path);
        ASSERT_TRUE(n) << path;
        n->GetComponent<engine::InputField>()->ActivateInputField();
        engine::InputField::Type(text);
    }
    int Visible() {
        int shown = -1, count = 0;
        for (size_t i = 0; i < 6; ++i)
            if (ZNPassUI::Current()->panels[i]->node()->activeSelf()) shown = int(i), ++count;
        return count == 1 ? shown : -2;
    }
};

TEST_F(AccountScreenTest, RegisteringAnUnboundAccountLeadsThroughBindingToOneCallback) {
    StartClient();
    MakeMenu();
    int calls = 0;
    framework::JObjectPtr got;
    ZNPassUI::Show(
        "app-9", [&](framework::JObjectPtr r) { ++calls, got = r; }, client::ZNPassUIType::Login);
    Frames(1);
    ASSERT_TRUE(ZNPassUI::Current());
    EXPECT_EQ(Visible(), int(client::ZNPassUIType::Login));
    Click("Panel/Login/ToRegister");
    EXPECT_EQ(Visible(), int(client::ZNPassUIType::Register));
    TypeInto("Panel/Register/Name", "abc");
    TypeInto("Panel/Register/Password", "secret1");
    TypeInto("Panel/Register/Repeat", "secret1");
    Click("Panel/Register/RegisterButton");
    EXPECT_EQ(Tip(), framework::LocalizedUtil::t("UI_ZNPASSUI_DOREGISTER_1"));
    EXPECT_TRUE(Requests().empty()) << "a failed check sends nothing";

    engine::InputField* name = ZNPassUI::Current()->regName.Get();
    name->SetText("pilot_one");
    SetAnswer(
        R"({"code":0,"data":{"username":"pilot_one","password":"secret1","open_id":"o","token":"t","id_card":false}})");
    Click("Panel/Register/RegisterButton");
    ASSERT_TRUE(
        testsupport::StepUntil(*engine, [&] { return Visible() == int(client::ZNPassUIType::BindCard); }));
    EXPECT_EQ(calls, 0);

    TypeInto("Panel/BindCard/CardName", "王小明");
    TypeInto("Panel/BindCard/CardNumber", "110101199003074514");
    SetAnswer(R"({"code":0})");
    Click("Panel/BindCard/BindButton");
    ASSERT_TRUE(testsupport::StepUntil(*engine, [&] { return calls > 0; }));
    Frames(2);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["openid"]->OptString(), "o");
    EXPECT_EQ(ZNPassUI::Current(), nullptr) << "closed";
    EXPECT_EQ(Tip(), "实名注册成功");
}

TEST_F(AccountScreenTest, GoingBackBeforeALoginAnswersOnceWithNothingAndTVModeAsksForConsentFirst) {
    client::Client* c = StartClient();
    hosttest::TestMenu* menu = MakeMenu();
    c->Config->TVMode = true;
    int calls = 0;
    bool gotSomething = false;
    ZNPassUI::Show(
        "app-9", [&](framework::JObjectPtr r) { ++calls, gotSomething = r != nullptr; },
        client::ZNPassUIType::Login);
    Frames(1);
    EXPECT_EQ(Visible(), int(client::ZNPassUIType::UserAgreement));
    Click("Panel/Agreement/Agree");
    EXPECT_TRUE(ZNPassLogin::UserAgree());
    EXPECT_EQ(Visible(), int(client::ZNPassUIType::Login));
    menu->Back(true);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotSomething);
}

}  // namespace
