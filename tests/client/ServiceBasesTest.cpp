#include "client/ServiceBases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "engine/ProcessState.h"
#include "engine/web/Reachability.h"
#include "tests/support/TempDir.h"

namespace {

using client::ServiceBases;

struct UrlCase {
    std::string in;
    std::string out;  // the normalised base; "" when refused
    std::string reason = "";
};

class BaseUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(BaseUrl, AcceptsOnlyHttpAndHttpsBases) {
    const UrlCase& c = GetParam();
    std::string reason;
    std::optional<std::string> base = ServiceBases::ParseBaseUrl(c.in, reason);
    if (c.out.empty()) {
        EXPECT_FALSE(base.has_value()) << c.in << " -> " << base.value_or("");
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.in << ": " << reason;
        for (char ch : reason)
            EXPECT_TRUE(ch >= ' ' && ch < 0x7f) << c.in << ": the reason is not one plain line";
    } else {
        EXPECT_EQ(base.value_or("<refused: " + reason + ">"), c.out) << c.in;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseUrl,
    ::testing::Values(
        UrlCase{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        UrlCase{"https://api.example.org", "https://api.example.org"},
        UrlCase{"HTTPS://Api.Example.ORG:443/", "https://api.example.org:443"},
        UrlCase{"http://h/v1/hangar//", "http://h/v1/hangar"}, UrlCase{"http://h:08080/P", "http://h:8080/P"},
        UrlCase{"http://[::1]:9", "http://[::1]:9"}, UrlCase{"ftp://h", "", "http or https"},
        UrlCase{"file:///etc/passwd", "", "http or https"}, UrlCase{"h:8080", "", "http or https"},
        UrlCase{"", "", "http or https"}, UrlCase{"http://", "", "no host"},
        UrlCase{"http:///path", "", "no host"}, UrlCase{"http://:80", "", "no host"},
        UrlCase{"http://h:", "", "port"}, UrlCase{"http://h:0", "", "port"},
        UrlCase{"http://h:65536", "", "port"}, UrlCase{"http://h:8o", "", "port"},
        UrlCase{"http://[::1", "", "unclosed"}, UrlCase{"http://[::1]x", "", "after the host"},
        UrlCase{"http://user:pw@h", "", "port"}, UrlCase{"http://user@h", "", "user names"},
        UrlCase{"http://h_x", "", "bad character '_'"}, UrlCase{"http://a\nb/", "", "bad character 0x0a"},
        UrlCase{"http://\xc3\xa9", "", "0xc3"}, UrlCase{"http://h/a?b=1", "", "query"},
        UrlCase{"http://h?b=1", "", "query"}, UrlCase{"http://h:80#x", "", "fragment"},
        UrlCase{"http://h/#top", "", "fragment"}, UrlCase{"http://h/a b", "", "spaces"},
        UrlCase{"http://h/a\nb", "", "control"}, UrlCase{"http://h/\xc3\xa9", "", "non-ASCII"},
        UrlCase{"http://h/" + std::string(ServiceBases::MAX_URL, 'a'), "", "longer"}));

struct FileCase {
    const char* what;
    std::string text;
    ServiceBases expect;
    std::vector<std::string> errors;  // one entry per expected error line: a text it contains
};

class SettingsText : public ::testing::TestWithParam<FileCase> {};

TEST_P(SettingsText, GiveEachServiceItsBaseAndOneLinePerProblem) {
    const FileCase& c = GetParam();
    std::vector<std::string> errors;
    ServiceBases bases = ServiceBases::FromText(c.text, errors);
    EXPECT_EQ(bases.center, c.expect.center) << c.what;
    EXPECT_EQ(bases.account, c.expect.account) << c.what;
    EXPECT_EQ(bases.houseAds, c.expect.houseAds) << c.what;
    EXPECT_EQ(bases.patch, c.expect.patch) << c.what;
    EXPECT_EQ(bases.hotUpdate, c.expect.hotUpdate) << c.what;
    EXPECT_EQ(bases.tvMode, c.expect.tvMode) << c.what;
    ASSERT_EQ(errors.size(), c.errors.size()) << c.what;
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << c.what << ": " << errors[i];
        EXPECT_EQ(errors[i].find('\n'), std::string::npos) << c.what << ": " << errors[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsText,
    ::testing::Values(
        FileCase{"empty object", "{}", {}, {}},
        FileCase{"one base for all",
                 R"({"backend":"http://127.0.0.1:9/"})",
                 ServiceBases::All("http://127.0.0.1:9"),
                 {}},
        FileCase{"each address",
                 R"({"center":"https://c","account":"https://a","houseAds":"https://h","patch":"https://p"})",
                 {"https://c", "https://a", "https://h", "https://p"},
                 {}},
        FileCase{"named services beat the shared base",
                 R"({"backend":"http://b","account":"https://a","patch":null})",
                 {"http://b", "https://a", "http://b", "http://b"},
                 {}},
        FileCase{"unknown members are left alone",
                 R"({"center":"http://c","theme":"dark"})",
                 {"http://c", "", "", ""},
                 {}},
        FileCase{"a non-http address is ignored",
                 R"({"backend":"http://b","center":"ftp://c"})",
                 {"http://b", "http://b", "http://b", "http://b"},
                 {"\"center\" is ignored: not an http or https address"}},
        FileCase{"a non-string address is ignored",
                 R"({"backend":8080,"houseAds":"http://h"})",
                 {"", "", "http://h", ""},
                 {"\"backend\" is ignored: not a string"}},
        FileCase{"malformed", R"({"backend":"http://b",)", {}, {"not valid JSON"}},
        FileCase{"empty text", "", {}, {"not valid JSON"}},
        FileCase{"a line break in the broken text", "{\"backend\":nul\n\x01x}", {}, {"not valid JSON"}},
        FileCase{
            "a raw line break in an address", "{\"backend\":\"http://h\n\"}", {}, {"bad character 0x0a"}},
        FileCase{"an array on top", R"(["http://b"])", {}, {"not a JSON object"}},
        FileCase{"hot update switched on", R"({"hotUpdate":true})", {"", "", "", "", true}, {}},
        FileCase{"hot update not a switch", R"({"hotUpdate":"yes"})", {}, {"\"hotUpdate\" is ignored"}},
        FileCase{
            "TV mode switched on", R"({"tvMode":true,"hotUpdate":null})", {"", "", "", "", false, true}, {}},
        FileCase{
            "TV mode not a switch", R"({"tvMode":1})", {}, {"\"tvMode\" is ignored: not true or false"}}));

TEST(SettingsFile, MissingIsSilentAndUnreadableIsOneLine) {
    testsupport::TempDir tmp;
    std::vector<std::string> errors;
    EXPECT_FALSE(ServiceBases::FromFile(tmp.Path() / ServiceBases::FILE_NAME, errors).Any());
    EXPECT_TRUE(errors.empty());

    std::filesystem::create_directory(tmp.Path() / "dir.json");
    EXPECT_FALSE(ServiceBases::FromFile(tmp.Path() / "dir.json", errors).Any());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind((tmp.Path() / "dir.json").string() + ": cannot be read", 0), 0u) << errors[0];

    // A FIFO would block a reader until someone writes: refused without opening it.
    errors.clear();
    ASSERT_EQ(mkfifo((tmp.Path() / "fifo.json").c_str(), 0600), 0);
    EXPECT_FALSE(ServiceBases::FromFile(tmp.Path() / "fifo.json", errors).Any());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];

    errors.clear();
    testsupport::WriteFile(tmp.Path() / "big.json", "{\"backend\":\"http://h\"}" + std::string(1 << 20, ' '));
    EXPECT_FALSE(ServiceBases::FromFile(tmp.Path() / "big.json", errors).Any());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("larger than 1 MiB"), std::string::npos) << errors[0];

    errors.clear();
    testsupport::WriteFile(tmp.Path() / "bad.json", "{\"center\": \"gopher://c\"}");
    EXPECT_FALSE(ServiceBases::FromFile(tmp.Path() / "bad.json", errors).Any());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind((tmp.Path() / "bad.json").string() + ": \"center\"", 0), 0u) << errors[0];

    errors.clear();
    testsupport::WriteFile(tmp.Path() / "ok.json", "{\"backend\": \"http://127.0.0.1:1\"}\n");
    EXPECT_EQ(ServiceBases::FromFile(tmp.Path() / "ok.json", errors),
              ServiceBases::All("http://127.0.0.1:1"));
    EXPECT_TRUE(errors.empty());
}

// Installing points the reachability check and the update-check address at the centre; none (or a
// process reset) leaves both without a back end.
TEST(ServiceInstall, TheCentreIsTheReachabilityOriginAndTheUpdateCheckBase) {
    engine::ProcessState::ResetAll();
    client::ClientConfig config;
    ServiceBases::Install({"http://c:1/hm", "https://a", "", ""});
    EXPECT_EQ(engine::Reachability::Origin(), "http://c:1/hm");
    config.Update();
    EXPECT_EQ(config.CheckUpdateURL.value_or(""), "http://c:1/hm/api/update/check");
    EXPECT_EQ(ServiceBases::Current().account, "https://a");

    ServiceBases::Install({"", "https://a", "", ""});
    EXPECT_EQ(engine::Reachability::Origin(), "");
    client::ClientConfig fresh;
    fresh.Update();
    EXPECT_FALSE(fresh.CheckUpdateURL.has_value());

    ServiceBases::Install(ServiceBases::All("http://x"));
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(ServiceBases::Current().Any());
    EXPECT_EQ(engine::Reachability::Origin(), "");
}

}  // namespace
