#include "engine/web/WebClient.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/web/Reachability.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

using engine::Reachability;
using engine::WebClient;
using engine::WebRequest;
using testsupport::LoopbackServer;

namespace {

bool PollUntil(WebClient& client, const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!pred() && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

TEST(WebRequestTest, FormFieldsAreUrlEncodedInOrder) {
    EXPECT_EQ(WebRequest::EncodeForm({{"P", "{\"a\":1}"}, {"b c", "x y&z=é"}, {"e", ""}}),
              "P=%7B%22a%22%3A1%7D&b+c=x+y%26z%3D%C3%A9&e=");
    EXPECT_EQ(WebRequest::EncodeForm({}), "");
}

TEST(WebClientTest, LocalFilesAreReadAtStartWithinTheCap) {
    testsupport::TempDir tmp;
    testsupport::WriteFile(tmp.Path() / "a.bin", std::string("ab\0cd", 5));
    WebClient client;
    auto ok = WebRequest::Get("file://" + (tmp.Path() / "a.bin").string());
    EXPECT_FALSE(client.Start(ok));
    ASSERT_TRUE(ok->isDone());
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->text(), std::string("ab\0cd", 5));
    EXPECT_EQ(ok->downloadProgress(), 1.0f);

    auto capped = WebRequest::Get("file://" + (tmp.Path() / "a.bin").string());
    capped->maxResponseBytes = 4;
    client.Start(capped);
    EXPECT_NE(capped->error().find("too large"), std::string::npos);
    EXPECT_TRUE(capped->text().empty());

    auto missing = WebRequest::Get("file://" + (tmp.Path() / "none").string());
    client.Start(missing);
    EXPECT_NE(missing->error().find("Cannot read"), std::string::npos);
}

TEST(WebClientTest, AbortStopsTheTransferAndDestroyingTheClientAbortsTheRest) {
    LoopbackServer server;
    std::atomic<int> arrived{0};
    server.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++arrived;
        server.WaitForRelease();
        res.set_content("x", "text/plain");
    });
    const std::string base = server.Start();
    auto a = WebRequest::Get(base + "/");
    auto b = WebRequest::Get(base + "/");
    {
        WebClient client;
        ASSERT_TRUE(client.Start(a));
        ASSERT_TRUE(client.Start(b));
        ASSERT_TRUE(PollUntil(client, [&] { return arrived == 2; }));
        a->Abort();
        client.Poll();
        EXPECT_EQ(client.ActiveCount(), 1);
        EXPECT_TRUE(a->isDone());
    }
    EXPECT_TRUE(b->isDone());
    EXPECT_TRUE(b->isAborted());
    server.Stop();
}

TEST(WebClientTest, FetchNowBlocksUntilTheAnswerOrItsTimeOut) {
    LoopbackServer server;
    server.server().Get("/now", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("sync", "text/plain");
    });
    server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.WaitForRelease();
        res.set_content("late", "text/plain");
    });
    const std::string base = server.Start();
    auto now = WebRequest::Get(base + "/now");
    WebClient::FetchNow(*now, 2.0);
    EXPECT_EQ(now->error(), "");
    EXPECT_EQ(now->text(), "sync");
    auto slow = WebRequest::Get(base + "/slow");
    WebClient::FetchNow(*slow, 0.1);
    EXPECT_NE(slow->error().find("imed out"), std::string::npos) << slow->error();
    server.Stop();
}

// A self-signed certificate for 127.0.0.1 and its key (P-256).
struct SelfSigned {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    SelfSigned() {
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TEST(WebClientTest, HttpsRefusesAPeerItCannotVerify) {
    SelfSigned pair;
    testsupport::BasicLoopbackServer<httplib::SSLServer> tls(pair.cert, pair.key);
    ASSERT_TRUE(tls.server().is_valid());
    std::atomic<int> served{0};
    tls.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("secret", "text/plain");
    });
    const std::string base = tls.Start();
    auto r = WebRequest::Get(base + "/");
    WebClient::FetchNow(*r, 2.0);
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
    EXPECT_TRUE(r->text().empty());
    EXPECT_EQ(served.load(), 0);

    // A plain-HTTP peer spoken to as https fails the handshake instead of talking in clear.
    LoopbackServer plain;
    plain.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("x", "text/plain");
    });
    plain.Start();
    auto clear = WebRequest::Get("https://127.0.0.1:" + std::to_string(plain.port()) + "/");
    WebClient::FetchNow(*clear, 2.0);
    EXPECT_FALSE(clear->error().empty());
    EXPECT_EQ(served.load(), 0);
    plain.Stop();
    tls.Stop();
}

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override { Reachability::Reset(); }
    void TearDown() override { Reachability::Reset(); }
    bool PollReach(WebClient& client, bool want) {
        return PollUntil(client, [&] {
            Reachability::Poll(client);
            return Reachability::IsReachable() == want;
        });
    }
};

TEST_F(ReachabilityTest, ProbesTheOriginAndObeysTheSwitch) {
    WebClient client;
    double now = 0.0;
    client.SetTimeSource([&] { return now; });
    Reachability::Poll(client);
    EXPECT_FALSE(Reachability::IsReachable());
    EXPECT_EQ(Reachability::ProbeCount(), 0);  // no origin: nothing sent

    LoopbackServer server;
    std::atomic<int> heads{0};
    server.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++heads;
        res.status = 404;  // any answer means the origin is up
    });
    Reachability::SetOrigin(server.Start());
    ASSERT_TRUE(PollReach(client, true));
    EXPECT_EQ(heads.load(), 1);

    Reachability::SetSwitchedOff(true);
    EXPECT_FALSE(Reachability::IsReachable());
    now += Reachability::PROBE_INTERVAL + 1;
    Reachability::Poll(client);
    EXPECT_EQ(Reachability::ProbeCount(), 1);  // nothing sent while switched off
    Reachability::SetSwitchedOff(false);
    EXPECT_TRUE(Reachability::IsReachable());

    server.Stop();
    Reachability::Poll(client);  // the next probe goes out and finds nobody
    ASSERT_TRUE(PollReach(client, false));
    EXPECT_EQ(Reachability::ProbeCount(), 2);
    Reachability::Poll(client);
    EXPECT_EQ(Reachability::ProbeCount(), 2);  // the retry waits for its interval
    now += Reachability::RETRY_INTERVAL;
    Reachability::Poll(client);
    EXPECT_EQ(Reachability::ProbeCount(), 3);
}

}  // namespace
