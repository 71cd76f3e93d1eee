// An account through the driver against the development back-end: the account screen, a
// registration typed into its fields, the real-name binding, and the automatic login of the next
// start with what the player typed; the back end holds one account and no clear secret.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Driver.h"
#include "backend/Backend.h"
#include "backend/Log.h"
#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/login/LoginModule.h"
#include "client/login/ZNPassLogin.h"
#include "client/login/ZNPassUI.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"
#include "tests/e2e/BackendDriverFixture.h"

namespace e2e {
namespace {

class Account : public BackendDriverFixture {
protected:
    std::string BackendSettings() override { return R"({"passwordIterations": 2000})"; }
    framework::JTokenPtr Login() { return (*Dump())["login"]; }
    std::string Screen() {
        auto s = (*Login())["screen"];
        return s->IsString() ? s->AsString() : std::string();
    }
    // A node of the showing account screen by its path under the screen (the screen's root is
    // found by its name).
    static std::string ScreenPath(const std::string& below) { return "ZNPass/" + below; }
    void Tap(const std::string& below) { Do(R"({"cmd":"tap","path":")" + ScreenPath(below) + "\"}"); }
    void TypeInto(const std::string& below, const std::string& text) {
        Tap(below);
        Do(R"({"cmd":"type","text":")" + text + "\"}");
    }
};

TEST_F(Account, RegisterTypedInTheScreenBindAndTheNextStartLogsInByItself) {
    engine::LogCapture log;
    ASSERT_TRUE(RunUntil([] { return client::Client::IsInited(); }));
    EXPECT_EQ(
        Login()->ToString(),
        R"({"provider":null,"openId":false,"bound":false,"useZuno":false,"screen":null,"waiting":false})");

    // The configuration turns the account service on; the game's login opens its screen.
    client::Client* c = client::Client::Ins();
    c->Config->UseZuno = true;
    c->Config->ZunoAppID = "hm-e2e";
    c->Config->Log = true;  // the account requests' debug lines too must keep the secrets out
    int answered = 0;
    c->Login->Login(false, [&](framework::JObjectPtr) { ++answered; });
    ASSERT_TRUE(RunUntil([&] { return Screen() == "Login"; })) << Login()->ToString();

    Tap("Panel/Login/ToRegister");
    EXPECT_EQ(Screen(), "Register");
    TypeInto("Panel/Register/Name", "pilot_one");
    TypeInto("Panel/Register/Password", "Secret.77");
    TypeInto("Panel/Register/Repeat", "Secret.77");
    Tap("Panel/Register/RegisterButton");
    ASSERT_TRUE(RunUntil([&] { return Screen() == "BindCard"; })) << Login()->ToString();
    EXPECT_EQ(Db("SELECT count(*) FROM accounts"), 1);

    TypeInto("Panel/BindCard/CardName", "王小明");
    TypeInto("Panel/BindCard/CardNumber", "110101199003074514");
    Tap("Panel/BindCard/BindButton");
    ASSERT_TRUE(RunUntil([&] { return Screen().empty(); })) << Login()->ToString();
    EXPECT_EQ(answered, 1);
    const std::string token = client::ZNPassLogin::Token;
    ASSERT_FALSE(token.empty());
    const std::string dump = Dump()->ToString();
    for (const std::string& secret : {std::string("Secret.77"), token, std::string("110101199003074514")})
        EXPECT_EQ(dump.find(secret), std::string::npos) << "a secret in the dump: " << secret;
    EXPECT_EQ(
        Login()->ToString(),
        R"({"provider":"zuno","openId":true,"bound":true,"useZuno":true,"screen":null,"waiting":false})");

    // The user centre's address carries the token; the dump records the call without it.
    c->Login->OpenUserCenter();
    bool opened = false;
    auto calls = (*Dump())["hostCalls"];
    for (int i = 0; i < calls->Count(); ++i) {
        auto call = (*calls)[i];
        const std::string arg = (*(*call)["args"])[0]->OptString();
        if ((*call)["method"]->OptString() != "openWebView") continue;
        opened = arg.find("/user/my.html?data=") != std::string::npos;
        EXPECT_NE(arg.find("<token>"), std::string::npos) << arg;
        EXPECT_EQ(arg.find(token), std::string::npos) << arg;
    }
    EXPECT_TRUE(opened) << calls->ToString();

    // The next start logs in with the stored account before the game goes on, and needs no binding.
    Boot();
    ASSERT_TRUE(RunUntil([] { return client::Client::IsInited(); }));
    RunUntil([&] { return !(*Login())["provider"]->IsNull(); });
    EXPECT_EQ(
        Login()->ToString(),
        R"({"provider":"zuno","openId":true,"bound":true,"useZuno":true,"screen":null,"waiting":false})");
    EXPECT_NE(client::ZNPassLogin::Token, token) << "a new session";
    const std::string secrets[] = {"Secret.77", "110101199003074514", token, client::ZNPassLogin::Token};
    for (const auto& line : log.Lines())
        for (const auto& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains("Username=pilot_one")) << "the account requests were logged";

    EXPECT_EQ(Db("SELECT count(*) FROM accounts"), 1);
    EXPECT_EQ(Db("SELECT count(*) FROM accounts WHERE username = 'pilot_one' AND bound IS NOT NULL"), 1);
    std::string bytes;
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(server->DatabasePath().string() + suffix, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes += s.str();
    }
    EXPECT_NE(bytes.find("pilot_one"), std::string::npos) << "the database was read";
    EXPECT_EQ(bytes.find("Secret.77"), std::string::npos) << "no clear password at the back end";
    // Nor in any file of the game's (its preference store, logs, recordings).
    for (const auto& entry : std::filesystem::recursive_directory_iterator(work.Path() / "game")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        for (const auto& secret : secrets)
            EXPECT_EQ(s.str().find(secret), std::string::npos) << entry.path() << " holds " << secret;
    }
}

}  // namespace
}  // namespace e2e
