// The database file: migrations by version, a newer or foreign file refused, data kept across a
// restart; the status page and its escaping.
#include <gtest/gtest.h>

#include "backend/endpoints/StatusPage.h"
#include "tests/backend/BackendFixture.h"

namespace backendtest {
namespace {

using StoreTest = BackendFixture;

void SetUserVersion(const std::filesystem::path& file, int version) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = "PRAGMA user_version = " + std::to_string(version);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(StoreTest, NewDatabaseIsAtTheNewestVersionAndKeepsItsDataAcrossARestart) {
    EXPECT_EQ(Count("PRAGMA user_version"), backend::Store::SchemaVersion());
    EXPECT_EQ(Count("SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'wal'"), 1);
    ASSERT_EQ(
        Post("/api/report/upload", UploadParams({OpenEntry("s", 1), CloseEntry("s", 9)}, 9, true)).status,
        200);
    StartBackend();
    EXPECT_EQ(Entries(), 2);
    EXPECT_EQ(Post("/api/report/upload", UploadParams({OpenEntry("s", 1)}, 9, true))
                  .json->Get("P.duplicates")
                  ->OptInt(-1),
              1);
}

TEST_F(StoreTest, DatabaseOfANewerVersionOrNotADatabaseIsRefused) {
    auto file = backend->DatabasePath();
    backend.reset();
    SetUserVersion(file, backend::Store::SchemaVersion() + 1);
    std::string error;
    EXPECT_FALSE(backend::Store::Open(file, error));
    EXPECT_NE(error.find("newer than this program"), std::string::npos) << error;

    auto junk = tmp.Path() / "junk.sqlite";
    testsupport::WriteFile(junk, std::string(4096, 'x'));
    error.clear();
    EXPECT_FALSE(backend::Store::Open(junk, error));
    EXPECT_FALSE(error.empty());

    backend::BackendOptions options;
    options.dataDir = tmp.Path() / "data";
    options.port = 0;
    EXPECT_FALSE(backend::Backend::Start(options, error));
    EXPECT_NE(error.find("backend.sqlite"), std::string::npos) << error;
}

TEST(HtmlEscapeTest, EscapesEveryMarkupCharacter) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const auto& c : {Case{"plain 飞机", "plain 飞机"}, Case{"<script>", "&lt;script&gt;"},
                          Case{"a&b", "a&amp;b"}, Case{"\"x\" 'y'", "&quot;x&quot; &#39;y&#39;"}})
        EXPECT_EQ(backend::HtmlEscape(c.in), c.out) << c.in;
}

TEST_F(StoreTest, StatusPageShowsCountsAndEscapesEveryStoredText) {
    const std::string hostile = "<script>alert(1)</script>";
    auto open = OpenEntry(hostile, 1);
    auto params = UploadParams({open, LoginEntry(hostile, 2, "\"><img src=x>", "a&b")}, 2, true);
    params->Add("udid", "<b>dev</b>");
    ASSERT_EQ(Post("/api/report/upload", params).status, 200);
    auto typeOnly = std::make_shared<JObject>();
    typeOnly->Add("type", "<i>odd</i>");
    ASSERT_EQ(Post("/api/report/upload", UploadParams({typeOnly}, 3)).status, 200);

    auto page = Get("/");
    ASSERT_EQ(page.status, 200);
    for (const char* raw : {"<script>", "<img", "<b>dev", "<i>odd"})
        EXPECT_EQ(page.body.find(raw), std::string::npos) << raw;
    for (const char* escaped : {"&lt;script&gt;alert(1)&lt;/script&gt;", "&quot;&gt;&lt;img src=x&gt;",
                                "a&amp;b", "&lt;b&gt;dev&lt;/b&gt;", "&lt;i&gt;odd&lt;/i&gt;"})
        EXPECT_NE(page.body.find(escaped), std::string::npos) << escaped;
    EXPECT_NE(page.body.find("<b>1</b>sessions"), std::string::npos);
    EXPECT_NE(page.body.find("<b>3</b>events received"), std::string::npos);

    auto status = Get("/status.json");
    ASSERT_TRUE(status.json) << status.body;
    EXPECT_EQ(
        status.body,
        R"({"sessions":1,"entries":3,"uploads":2,"alives":0,"entriesByType":{"<i>odd</i>":1,"login":1,"open":1},)"
        R"("schemaVersion":)" +
            std::to_string(backend::Store::SchemaVersion()) + "}");
}

TEST_F(StoreTest, FeedbackPageShowsWhoOpenedItEscaped) {
    auto page = Get("/feedback?appId=hm&udid=dev%3Cb%3E&uid=%22%3E%3Cscript%3E");
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<td>hm</td>"), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("<td>dev&lt;b&gt;</td>"), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("<td>&quot;&gt;&lt;script&gt;</td>"), std::string::npos) << page.body;
    EXPECT_EQ(page.body.find("<script>"), std::string::npos);
    // Before the centre starts the link carries only the user id.
    EXPECT_EQ(Get("/feedback?uid=u1").status, 200);
}

}  // namespace
}  // namespace backendtest
