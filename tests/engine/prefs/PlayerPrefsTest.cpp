#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempDir.h"

using engine::PlayerPrefs;

namespace {

// Reads one row straight from the database file through a second connection.
std::optional<std::string> RawValue(const std::filesystem::path& dir, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2((dir / PlayerPrefs::FileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &q, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return out;
}

std::string IntegrityCheck(const std::filesystem::path& dir) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2((dir / PlayerPrefs::FileName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return result;
}

// The names of the moved-aside databases in dir (their logs beside them not counted), sorted.
std::vector<std::string> AsideFiles(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    const std::string prefix = std::string(PlayerPrefs::FileName) + ".corrupt-";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(dir.Path())); }
    // Closing also empties the memory, so no value reaches the next test.
    void TearDown() override { PlayerPrefs::Close(); }
    // Close writes out pending values and forgets them, so anything read afterwards comes from the
    // file.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    }
    // A member, so it is destroyed only after TearDown has closed the file inside it.
    testsupport::TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesOfEveryKindSurviveReopening) {
    PlayerPrefs::SetInt("i", -7);
    PlayerPrefs::SetFloat("f", 0.1f);
    // The length is passed because the text holds a zero byte, where a plain C string would end: 3
    // letters, 2 bytes for the accented one, a space, the zero and 4 more make 11.
    PlayerPrefs::SetString("s", std::string("caf\xC3\xA9 \0 end", 11));
    // A key with a quote and SQL in it would break a statement pasted together from strings. It
    // has to come back as ordinary data.
    PlayerPrefs::SetString("quote'); DROP TABLE prefs; --", "x");
    PlayerPrefs::EndFrame();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("i"), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), std::string("caf\xC3\xA9 \0 end", 11));
    EXPECT_EQ(PlayerPrefs::GetString("quote'); DROP TABLE prefs; --"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "d"), "d");
}

// Floats come back bit for bit after reopening, the special values included.
TEST_F(PlayerPrefsTest, FloatsSurviveReopeningBitForBit) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            1.0f / 3};
    for (size_t i = 0; i < std::size(values); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
    Reopen();
    for (size_t i = 0; i < std::size(values); ++i) {
        const float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f);
        if (std::isnan(values[i])) {
            EXPECT_TRUE(std::isnan(back)) << "NaN came back as " << back;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i]))
                << values[i];
        }
    }
}

TEST_F(PlayerPrefsTest, TryGetIntTellsAbsentAndOtherKindsFromStoredIntegers) {
    // A stored 0 is the value that GetInt with its default could not tell from an absent key.
    PlayerPrefs::SetInt("i", 0);
    PlayerPrefs::SetString("s", "5");
    PlayerPrefs::SetFloat("f", 5.0f);
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::TryGetInt("i"), 0);
    EXPECT_EQ(PlayerPrefs::TryGetInt("absent"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "absence is no error";
    // Neither the string "5" nor the float 5.0 is converted. Each gives no value and one error
    // line.
    EXPECT_EQ(PlayerPrefs::TryGetInt("s"), std::nullopt);
    EXPECT_EQ(PlayerPrefs::TryGetInt("f"), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(PlayerPrefsTest, OtherKindGivesDefaultWithErrorLine) {
    PlayerPrefs::SetString("k", "12");
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    PlayerPrefs::SetInt("k", 4);  // a setter replaces whatever kind was there
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
    // The setter changed the kind, so now the string read is the mismatched one and falls back to
    // its default.
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
}

TEST_F(PlayerPrefsTest, WritesReachTheFileWhenTheFrameEnds) {
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetInt("coins", 11);
    // Reads see the newest value at once, before it is in the file.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 11);
    EXPECT_FALSE(RawValue(dir.Path(), "coins").has_value()) << "not committed before the frame ends";
    // Two writes to one key in a frame leave a single pending entry, the later one.
    EXPECT_EQ(PlayerPrefs::PendingCount(), 1u);
    PlayerPrefs::EndFrame();
    EXPECT_EQ(RawValue(dir.Path(), "coins"), "11");
    EXPECT_EQ(PlayerPrefs::PendingCount(), 0u);
    PlayerPrefs::SetInt("level", 2);
    // Save commits right away, without waiting for the end of the frame.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(RawValue(dir.Path(), "level"), "2");
}

// A Save made by a behaviour while a frame runs leaves the file alone until that frame's end, which
// then holds every write of the frame, the ones after the Save too.
TEST_F(PlayerPrefsTest, SaveInsideAFrameCommitsTheWholeFrameAtItsEnd) {
    struct Writer : engine::Component {
        engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
        void Update() override {
            PlayerPrefs::SetInt("level", 2);
            saved = PlayerPrefs::Save();
            inFrame = RawValue(path, "level");
            PlayerPrefs::SetInt("experience", 0);
        }
        std::filesystem::path path;
        bool saved = false;
        std::optional<std::string> inFrame;
    };
    engine::Engine eng;
    eng.AddFrameHook(engine::FramePhase::EndOfFrame, [] { PlayerPrefs::EndFrame(); });
    Writer* w = engine::Node::Create("writer")->AddComponent<Writer>();
    w->path = dir.Path();
    eng.RunFrames(1, 60.0f);
    EXPECT_TRUE(w->saved);
    EXPECT_FALSE(w->inFrame.has_value()) << "committed half way through the frame";
    EXPECT_EQ(RawValue(dir.Path(), "level"), "2");
    EXPECT_EQ(RawValue(dir.Path(), "experience"), "0");
    EXPECT_EQ(PlayerPrefs::PendingCount(), 0u);
    // Outside a frame a Save commits at once.
    PlayerPrefs::SetInt("level", 3);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(RawValue(dir.Path(), "level"), "3");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllPersistInOrder) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::EndFrame();
    PlayerPrefs::DeleteKey("a");
    // The deletion shows in memory at once, and the reopening below shows that it reached the file
    // too.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::EndFrame();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    // Everything cleared, then one new value in the same frame: only the new value remains.
    PlayerPrefs::DeleteAll();
    // The order within the frame must be kept: clearing after this write would lose "d", while
    // forgetting the clear would bring "b" and "c" back on reopening.
    PlayerPrefs::SetInt("d", 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::EndFrame();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 4);
}

TEST_F(PlayerPrefsTest, EmptyKeyIsRefused) {
    // Refusal is reported through the return value, and nothing is stored under the empty key.
    EXPECT_FALSE(PlayerPrefs::SetInt("", 1));
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
}

TEST(PlayerPrefsFile, UnreadableFileIsMovedAsideAndReplaced) {
    testsupport::TempDir dir;
    {
        std::ofstream bad(dir.Path() / PlayerPrefs::FileName, std::ios::binary);
        bad << std::string(4096, 'x');
    }
    engine::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unreadable"));
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 1u);
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    PlayerPrefs::Close();
}

// A database whose later pages are damaged yields its first rows before the scan fails: the store
// that replaces it starts empty, holding none of those rows in memory either, and keeps the
// values written before it was opened.
TEST(PlayerPrefsFile, PartlyReadableFileLeavesNoRowsBehind) {
    testsupport::TempDir dir;
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    for (int i = 0; i < 2000; ++i)
        PlayerPrefs::SetString("k" + std::to_string(10000 + i), std::string(100, 'v'));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    const auto file = dir.Path() / PlayerPrefs::FileName;
    const auto size = std::filesystem::file_size(file);
    ASSERT_GT(size, 64u * 1024u);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size - size / 8));  // leaves of the last keys
        const std::string garbage(size / 8, '\xA5');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    PlayerPrefs::SetInt("early", 1);
    engine::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unreadable"));
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 1u);
    EXPECT_FALSE(PlayerPrefs::HasKey("k10000")) << "a row of the damaged file stayed in memory";
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 1);
    PlayerPrefs::Close();
}

TEST(PlayerPrefsFile, MemoryOnlyUntilOpenedThenKept) {
    testsupport::TempDir dir;
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("early", 9);
    // Without a file, Save has nothing to write to and still reports success.
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 9);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("early"), 9);
    PlayerPrefs::Close();
    // After Close the store is empty again, even for values that are in the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("early"));
}

// The child writes frames 1, 2, 3 … (each frame sets every key to the frame number) and reports
// each committed frame on a pipe; it is killed with SIGKILL at a random moment.
[[noreturn]] void ChildWriter(const std::filesystem::path& dir, int reportFd) {
    // Leaves through _exit so that the forked copy does not run the parent's exit handlers or
    // flush its buffers. The codes 3 and 4 tell a failed opening from a failed report.
    if (!PlayerPrefs::Open(dir)) _exit(3);
    // Continues from the last committed frame, so the numbers keep growing over all rounds.
    int frame = PlayerPrefs::GetInt("frame", 0);
    // A time limit, in case the kill never comes.
    const auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < stopAt) {
        ++frame;
        for (int k = 0; k < 20; ++k) PlayerPrefs::SetInt("k" + std::to_string(k), frame);
        PlayerPrefs::SetString("text", "frame " + std::to_string(frame) + std::string(200, '.'));
        PlayerPrefs::SetFloat("half", frame * 0.5f);
        PlayerPrefs::SetInt("frame", frame);
        // Every fiftieth frame goes through Save, so both ways of committing are exposed to the
        // kill.
        if (frame % 50 == 0) {
            PlayerPrefs::Save();
        } else {
            PlayerPrefs::EndFrame();
        }
        // Reported only after the commit, so each number on the pipe stands for a frame that must
        // be found in the file.
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
    _exit(0);
}

TEST(PlayerPrefsDurability, KilledWriterLeavesOnlyCompleteFrames) {
    testsupport::TempDir dir;
    PlayerPrefs::Close();
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int lastSeen = 0;
    const int kills = 60;
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            ChildWriter(dir.Path(), fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << " child exited early";
        int reported = lastSeen, n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        close(fds[0]);

        if (!std::filesystem::exists(dir.Path() / PlayerPrefs::FileName)) {
            // Killed before it created the store (a loaded machine may not reach Open within the
            // delay): then it cannot have committed or reported anything.
            ASSERT_EQ(reported, 0) << "round " << round;
            ASSERT_EQ(lastSeen, 0) << "round " << round;
            continue;
        }
        ASSERT_EQ(IntegrityCheck(dir.Path()), "ok") << "round " << round;
        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
        const int frame = PlayerPrefs::GetInt("frame", 0);
        EXPECT_GE(frame, reported) << "a committed frame was lost in round " << round;
        EXPECT_LE(frame, reported + 1) << "round " << round;
        EXPECT_GE(frame, lastSeen);
        for (int k = 0; k < 20; ++k) {
            ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(k), 0), frame)
                << "torn frame in round " << round;
        }
        EXPECT_EQ(PlayerPrefs::GetString("text"),
                  frame == 0 ? "" : "frame " + std::to_string(frame) + std::string(200, '.'));
        EXPECT_EQ(PlayerPrefs::GetFloat("half"), frame * 0.5f);
        PlayerPrefs::Close();
        lastSeen = frame;
    }
    EXPECT_GT(lastSeen, kills) << "the children should have committed frames";
}

}  // namespace
