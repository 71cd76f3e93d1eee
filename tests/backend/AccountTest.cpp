// The account service's forms over loopback: registration and login with salted hashes, visitor
// accounts per device, binding by token, refusals of bad forms, and the pages the game opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/web/WebRequest.h"
#include "tests/backend/BackendFixture.h"

namespace backendtest {
namespace {

class AccountTest : public BackendFixture {
protected:
    // A cheap hash keeps the tests fast; the count actually used is checked on the stored row.
    void SetUp() override { Start(false); }
    void Start(bool control) {
        backend.reset();
        std::filesystem::create_directories(tmp.Path() / "data");
        std::ofstream(tmp.Path() / "data" / "settings.json")
            << R"({"passwordIterations": 1000, "tokenSeconds": 3600})";
        backend::BackendOptions options;
        options.control = control;
        StartBackend(options);
    }
    // Posts a form as the game does; the answer's JSON (empty when it is not an object).
    JObjectPtr Form(const std::string& path, const engine::WebForm& fields) {
        return FormBody(path, engine::WebRequest::EncodeForm(fields));
    }
    JObjectPtr FormBody(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", backend->Port());
        auto res = client.Post("/ucenter/user/" + path, body, "application/x-www-form-urlencoded");
        last = res ? res->body : std::string();
        auto o = res ? JObject::OptParse(res->body, nullptr) : nullptr;
        return o ? o : std::make_shared<JObject>();
    }
    JObjectPtr Register(const std::string& name, const std::string& pwd) {
        return Form("register_with_username", {{"username", name},
                                               {"pwd", pwd},
                                               {"appid", "app-9"},
                                               {"device", "dev-1"},
                                               {"version", "1000000"}});
    }
    JObjectPtr Login(const std::string& name, const std::string& pwd) {
        return Form("login_with_username", {{"username", name},
                                            {"pwd", pwd},
                                            {"appid", "app-9"},
                                            {"device", "dev-1"},
                                            {"version", "1000000"}});
    }
    JObjectPtr Visitor(const std::string& app, const std::string& device) {
        return Form("login_with_visitor", {{"appid", app}, {"device", device}, {"version", "1000000"}});
    }
    JObjectPtr Bind(const std::string& token, const std::string& name = "王小明",
                    const std::string& id = "110101199003074514") {
        return Form("bind_card", {{"cardname", name}, {"cardid", id}, {"token", token}});
    }
    static int Code(const JObjectPtr& a) { return (*a)["code"]->OptInt(-1); }
    static std::string Data(const JObjectPtr& a, const char* name) {
        return (*(*a)["data"])[name]->OptString();
    }
    // The database's bytes as on disk, its write-ahead log included.
    std::string DatabaseBytes() {
        std::string all;
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(backend->DatabasePath().string() + suffix, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            all += s.str();
        }
        return all;
    }

    std::string last;
};

TEST_F(AccountTest, RegisteredAccountLogsInWithItsPasswordOnlyAndNoSecretIsStoredOrEchoed) {
    Start(true);
    auto reg = Register("pilot_one", "Se.cr<t>?1");
    ASSERT_EQ(Code(reg), 0) << last;
    EXPECT_EQ(Data(reg, "username"), "pilot_one");
    const std::string openId = Data(reg, "open_id"), token = Data(reg, "token");
    EXPECT_FALSE(openId.empty());
    EXPECT_EQ(token.size(), 64u);
    EXPECT_TRUE((*(*reg)["data"])["id_card"]->IsBool());
    EXPECT_FALSE((*(*reg)["data"])["id_card"]->OptBool(true));
    EXPECT_EQ(last.find("Se.cr"), std::string::npos) << "the password is never echoed";

    auto login = Login("pilot_one", "Se.cr<t>?1");
    ASSERT_EQ(Code(login), 0) << last;
    EXPECT_EQ(Data(login, "open_id"), openId);
    EXPECT_NE(Data(login, "token"), token) << "each login is a new session";
    EXPECT_EQ(last.find("Se.cr"), std::string::npos);

    struct Refused {
        const char *name, *pwd;
    } refused[] = {{"pilot_one", "Se.cr<t>?2"}, {"pilot_one", "se.cr<t>?1"}, {"pilot_two", "Se.cr<t>?1"}};
    for (const auto& r : refused) {
        auto a = Login(r.name, r.pwd);
        EXPECT_EQ(Code(a), 5) << r.name << "/" << r.pwd;
        EXPECT_FALSE((*a)["msg"]->OptString().empty());
        EXPECT_FALSE((*a)["data"]->IsValid());
    }
    auto taken = Register("PILOT_one", "another1");
    EXPECT_EQ(Code(taken), 4);
    EXPECT_NE((*taken)["msg"]->OptString().find("taken"), std::string::npos);
    EXPECT_EQ(Code(Login("pilot_one", "another1")), 5) << "the refused registration changed nothing";

    EXPECT_EQ(Count("SELECT count(*) FROM accounts"), 1);
    EXPECT_EQ(Count("SELECT length(salt) FROM accounts"), 16);
    EXPECT_EQ(Count("SELECT length(hash) FROM accounts"), 32);
    EXPECT_EQ(Count("SELECT iterations FROM accounts"), 1000);
    const std::string bytes = DatabaseBytes();
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Se.cr<t>?1"), std::string::npos) << "no clear password on disk";
    EXPECT_EQ(bytes.find(token), std::string::npos) << "no clear token on disk";

    // The request log keeps that the forms came, never their bodies.
    auto logged = Get("/control/request?path=/ucenter/user/login_with_username");
    ASSERT_EQ(logged.status, 200) << logged.body;
    EXPECT_EQ((*logged.json)["count"]->OptInt(0), 5);
    EXPECT_EQ((*logged.json)["body"]->OptString("x"), "");
}

TEST_F(AccountTest, RegistrationChecksNameAndPasswordOnTheServerToo) {
    struct Case {
        const char *name, *pwd;
        int code;
    } cases[] = {
        {"", "secret1", 1},
        {"pilot_one", "", 1},
        {"abc", "secret1", 2},
        {"pilot one", "secret1", 2},
        {"pilot_one_is_too_long", "secret1", 2},
        {"飞行员飞行员", "secret1", 2},
        {"pilot_one", "abcdefghijklmnopq", 3},  // 17 characters
        {"pilot_one", "pass word", 3},
        {"pilot_one", "short", 3},
        {"pilot_one", "密码密码密码", 3},
        {"pilot_one", "abcdefghijklmnop", 0},  // 16
        {"Pilot_2", "A+=_.,<>?@9", 0},
    };
    for (const Case& c : cases) {
        auto a = Register(c.name, c.pwd);
        EXPECT_EQ(Code(a), c.code) << c.name << "/" << c.pwd << " -> " << last;
        if (c.code != 0) {
            EXPECT_FALSE((*a)["msg"]->OptString().empty()) << c.name;
        }
    }
    EXPECT_EQ(Count("SELECT count(*) FROM accounts"), 2);
}

TEST_F(AccountTest, OneVisitorAccountPerAppAndDevice) {
    auto first = Visitor("app-9", "dev-1");
    ASSERT_EQ(Code(first), 0) << last;
    auto again = Visitor("app-9", "dev-1");
    ASSERT_EQ(Code(again), 0);
    EXPECT_EQ(Data(again, "open_id"), Data(first, "open_id"));
    EXPECT_NE(Data(again, "token"), Data(first, "token"));
    EXPECT_FALSE((*(*first)["data"])["username"]->IsValid()) << "a visitor has no name to log in with";
    EXPECT_NE(Data(Visitor("app-9", "dev-2"), "open_id"), Data(first, "open_id"));
    EXPECT_NE(Data(Visitor("app-8", "dev-1"), "open_id"), Data(first, "open_id"));
    EXPECT_EQ(Code(Visitor("app-9", "")), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM accounts WHERE visitor = 1"), 3);
    // A visitor's binding holds for its later logins.
    ASSERT_EQ(Code(Bind(Data(first, "token"))), 0) << last;
    EXPECT_TRUE((*(*Visitor("app-9", "dev-1"))["data"])["id_card"]->OptBool(false));
}

TEST_F(AccountTest, BindingNeedsALiveTokenAndAPlausibleCard) {
    auto reg = Register("pilot_one", "secret1");
    const std::string token = Data(reg, "token");
    struct Card {
        const char *name, *id;
        int code;
    } cards[] = {{"Wang", "110101199003074514", 7},
                 {"王", "110101199003074514", 7},
                 {"王小明", "110101199013074514", 7},
                 {"王小明", "11010119900307451", 7},
                 {"王小明", "", 1},
                 {"", "110101199003074514", 1}};
    for (const Card& c : cards) EXPECT_EQ(Code(Bind(token, c.name, c.id)), c.code) << c.name << "/" << c.id;
    EXPECT_EQ(Code(Bind("")), 1);
    EXPECT_EQ(Code(Bind("0123456789abcdef")), 6);
    EXPECT_EQ(Count("SELECT count(*) FROM accounts WHERE bound IS NOT NULL"), 0);

    auto bound = Bind(token, "阿·买提", "11010119900307451X");
    ASSERT_EQ(Code(bound), 0) << last;
    EXPECT_TRUE((*(*bound)["data"])["id_card"]->OptBool(false));
    EXPECT_TRUE((*(*Login("pilot_one", "secret1"))["data"])["id_card"]->OptBool(false));
    EXPECT_EQ(DatabaseBytes().find("11010119900307451X"), std::string::npos) << "no card number on disk";

    // A token ends after its lifetime (3600 s here).
    const std::string later = Data(Login("pilot_one", "secret1"), "token");
    now += 3600;
    EXPECT_EQ(Code(Bind(later)), 6);
    EXPECT_EQ(Code(Login("pilot_one", "secret1")), 0) << "the password still works";
}

TEST_F(AccountTest, MalformedFormsAreRefusedWithACodeAndTheServiceGoesOn) {
    const std::string huge(300, 'a');
    struct Case {
        const char* path;
        std::string body;
    } cases[] = {
        {"login_with_username", ""},
        {"login_with_username", "username=pilot_one"},
        {"login_with_username", "pwd=secret1"},
        {"register_with_username", "username=&pwd="},
        {"register_with_username", "username=" + huge + "&pwd=secret1"},
        {"register_with_username", "username=pilot_one&pwd=" + huge},
        {"login_with_visitor", "appid=app-9"},
        {"bind_card", "token=abc"},
        {"bind_card", "%%%&&&===&%zz=%"},
        {"login_with_username", std::string("username=") + '\0' + "\xff\xfe&pwd=\x01"},
        {"login_with_username", "username=pilot_one&pwd=secret1&" + std::string(20000, 'x')},
        {"register_with_username",
         [] {
             std::string many;
             for (int i = 0; i < 40; ++i) many += "f" + std::to_string(i) + "=1&";
             return many;
         }()},
    };
    for (const Case& c : cases) {
        auto a = FormBody(c.path, c.body);
        EXPECT_NE(Code(a), 0) << c.path << " " << c.body.substr(0, 40) << " -> " << last.substr(0, 200);
        EXPECT_NE(Code(a), -1) << "answered as JSON with a code: " << last.substr(0, 200);
        EXPECT_FALSE((*a)["data"]->IsValid());
    }
    EXPECT_EQ(Count("SELECT count(*) FROM accounts"), 0);
    EXPECT_EQ(Code(Register("pilot_one", "secret1")), 0) << "still serving";
}

TEST_F(AccountTest, PagesAreHtmlAndTheUserCentreShowsTheNameEscapedButNeverTheToken) {
    for (const char* page :
         {"/ucenter/user/license.html", "/ucenter/user/privacy.html", "/ucenter/user/reset_password.html"}) {
        httplib::Client client("127.0.0.1", backend->Port());
        auto res = client.Get(page);
        ASSERT_TRUE(res) << page;
        EXPECT_EQ(res->status, 200) << page;
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/html", 0), 0u) << page;
        EXPECT_EQ(res->body.rfind("<!DOCTYPE html>", 0), 0u) << page;
        EXPECT_NE(res->body.find("</html>"), std::string::npos) << page;
    }
    const std::string data =
        R"({"appid":"app-9","device":"d","openid":"o","token":"tok-SECRET","username":"<b>pilot</b>","redirect":false})";
    auto centre = Get("/user/my.html?" + engine::WebRequest::EncodeForm({{"data", data}}));
    ASSERT_EQ(centre.status, 200);
    EXPECT_NE(centre.body.find("&lt;b&gt;pilot&lt;/b&gt;"), std::string::npos) << centre.body;
    EXPECT_EQ(centre.body.find("<b>pilot"), std::string::npos);
    EXPECT_EQ(centre.body.find("tok-SECRET"), std::string::npos);
    for (const char* bad : {"/user/my.html", "/user/my.html?data=not-json", "/user/my.html?data=%7B%7D"}) {
        auto r = Get(bad);
        EXPECT_EQ(r.status, 200) << bad;
        EXPECT_NE(r.body.find("visitor"), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace backendtest
