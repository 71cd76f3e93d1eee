// The store against a database it cannot use as it is: locked, on a full disk, read-only, not a
// database, damaged. Only the last two are moved aside; no committed value is lost.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/SystemClock.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/TempDir.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

constexpr uid_t NOBODY = 65534;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file in dir by name, with its bytes.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = ReadBytes(e.path());
    return out;
}

// The moved-aside databases in dir (not their logs).
std::vector<std::string> AsideFiles(const fs::path& dir) {
    std::vector<std::string> out;
    const std::string prefix = std::string(PlayerPrefs::FileName) + ".corrupt-";
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What a child process saw of the store it opened.
struct Report {
    int opened = -1;
    int saving = -1;
    int coins = -1;  // "coins" right after opening, -1 when absent
    char problem[512] = {};
};

// Runs body in a child process (as an unprivileged user when root, so permission bits hold) and
// returns what it reported: the child opens the store on dir with a short lock wait, reads
// "coins", writes coins 43 and ends a frame. False when privileges could not be dropped.
bool InChild(const fs::path& dir, bool unprivileged, const std::function<void()>& before, Report& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(77);
        if (before) before();
        Report r;
        PlayerPrefs::SetOpenWait(std::chrono::milliseconds(200));
        r.opened = PlayerPrefs::Open(dir);
        r.coins = PlayerPrefs::GetInt("coins", -1);
        PlayerPrefs::SetInt("coins", 43);
        PlayerPrefs::EndFrame();
        r.saving = PlayerPrefs::Saving();
        std::snprintf(r.problem, sizeof r.problem, "%s", PlayerPrefs::Problem().c_str());
        PlayerPrefs::Close();
        if (write(fds[1], &r, sizeof r) != sizeof r) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    int status = 0;
    bool got = read(fds[0], &out, sizeof out) == sizeof out;
    close(fds[0]);
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
    EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return true;
}

// Commits a few hundred rows (several b-tree pages) into dir's store and then coins 42. With
// crashed, the last commit is left in the log alone, as a program killed after it leaves it;
// otherwise everything is checkpointed into the database file.
void CommitProgress(const fs::path& dir, bool crashed) {
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    for (int i = 0; i < 600; ++i)
        PlayerPrefs::SetString("row" + std::to_string(1000 + i), std::string(100, 'r'));
    if (!crashed) PlayerPrefs::SetInt("coins", 42);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    if (!crashed) return;
    pid_t pid = fork();
    if (pid == 0) {
        if (!PlayerPrefs::Open(dir)) _exit(3);
        PlayerPrefs::SetInt("coins", 42);
        PlayerPrefs::EndFrame();
        _exit(PlayerPrefs::PendingCount() == 0 ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GT(fs::file_size(dir / (std::string(PlayerPrefs::FileName) + "-wal")), 0u);
}

// An exclusive lock on the database from another connection, held while it lives.
class Locker {
public:
    explicit Locker(const fs::path& file) {
        sqlite3_open(file.c_str(), &_db);
        _ok = sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Locker() {
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }
    bool ok() const { return _ok; }

private:
    sqlite3* _db = nullptr;
    bool _ok = false;
};

struct OpenCase {
    const char* name;
    // Makes the condition on the data directory (holding a committed store); its result undoes it.
    std::function<std::function<void()>(const fs::path& dir)> make;
    bool crashed;                   // the last commit is in the log alone (CommitProgress)
    bool unprivileged;              // the child runs without root, so permission bits hold
    std::function<void()> inChild;  // run in the child before it opens
    bool opened;                    // Open gives true
    bool movedAside;                // the file is moved aside
    int coinsSeen;                  // "coins" after opening (-1: absent)
    const char* problem;            // part of Problem() right after the first frame ("" while saving)
};

void Damage(const fs::path& file) {
    const auto size = fs::file_size(file);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    const std::string garbage(size / 4, '\xA5');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// Gives dir and every file in it to the unprivileged user the child runs as.
void GiveToNobody(const fs::path& dir) {
    if (geteuid() != 0) return;
    ASSERT_EQ(chown(dir.c_str(), NOBODY, NOBODY), 0) << std::strerror(errno);
    for (const auto& e : fs::directory_iterator(dir))
        ASSERT_EQ(chown(e.path().c_str(), NOBODY, NOBODY), 0) << std::strerror(errno);
}

TEST(PlayerPrefsFaults, OnlyAFileThatIsNoDatabaseOrFailsItsCheckIsMovedAside) {
    const OpenCase cases[] = {
        {"locked by another connection",
         [](const fs::path& dir) {
             auto lock = std::make_shared<Locker>(dir / PlayerPrefs::FileName);
             EXPECT_TRUE(lock->ok());
             return std::function<void()>([lock]() mutable { lock.reset(); });
         },
         true, false, nullptr, false, false, -1, "locked"},
        {"full disk", [](const fs::path&) { return std::function<void()>(); }, true, false,
         [] {
             static testsupport::FaultVfs* vfs = new testsupport::FaultVfs();
             vfs->FailWrites(SQLITE_FULL);
         },
         true, false, 42, "full"},
        {"read-only file",
         [](const fs::path& dir) {
             const fs::path file = dir / PlayerPrefs::FileName;
             GiveToNobody(dir);
             chmod(file.c_str(), 0444);
             return std::function<void()>([file] { chmod(file.c_str(), 0644); });
         },
         true, true, nullptr, false, false, 42, "read-only"},
        {"read-only directory",
         [](const fs::path& dir) {
             GiveToNobody(dir);
             chmod(dir.c_str(), 0555);
             return std::function<void()>([dir] { chmod(dir.c_str(), 0755); });
         },
         false, true, nullptr, false, false, 42, "directory is read-only"},
        {"not a database",
         [](const fs::path& dir) {
             testsupport::WriteFile(dir / PlayerPrefs::FileName, std::string(8192, 'x'));
             return std::function<void()>();
         },
         true, false, nullptr, true, true, -1, ""},
        {"failed integrity check",
         [](const fs::path& dir) {
             Damage(dir / PlayerPrefs::FileName);
             return std::function<void()>();
         },
         true, false, nullptr, true, true, -1, ""},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir tmp;
        chmod(tmp.Path().c_str(), 0755);  // an unprivileged child reaches the data below
        const fs::path dir = tmp.Path() / "data";
        CommitProgress(dir, c.crashed);
        std::function<void()> undo = c.make(dir);
        const auto before = Files(dir);

        Report r;
        if (!InChild(dir, c.unprivileged, c.inChild, r)) {
            if (undo) undo();
            GTEST_SKIP() << c.name << ": root privileges cannot be dropped to make permission bits hold";
        }
        const auto after = Files(dir);
        if (undo) undo();
        EXPECT_EQ(r.opened, c.opened);
        EXPECT_EQ(r.coins, c.coinsSeen);
        EXPECT_EQ(r.saving, *c.problem == '\0');
        EXPECT_NE(std::string(r.problem).find(c.problem), std::string::npos) << r.problem;

        const std::string db = PlayerPrefs::FileName;
        const std::string wal = db + "-wal";
        if (c.crashed) {
            ASSERT_TRUE(before.contains(wal));
        }
        if (c.movedAside) {
            ASSERT_EQ(AsideFiles(dir).size(), 1u);
            const std::string aside = AsideFiles(dir)[0];
            EXPECT_EQ(after.at(aside), before.at(db)) << "the moved file was changed";
            if (before.contains(wal)) {
                ASSERT_TRUE(after.contains(aside + "-wal")) << "the log did not move with its database";
                EXPECT_EQ(after.at(aside + "-wal"), before.at(wal));
            }
        } else {
            EXPECT_TRUE(AsideFiles(dir).empty());
            // Every file stays, the database byte for byte and its log with it.
            for (const auto& [name, bytes] : before) {
                ASSERT_TRUE(after.contains(name)) << name << " was removed";
                if (name == db) {
                    EXPECT_EQ(after.at(name), bytes) << "the database was changed";
                }
            }
        }

        // Once the condition is gone the store holds everything committed before it.
        ASSERT_TRUE(PlayerPrefs::Open(dir));
        EXPECT_TRUE(PlayerPrefs::Saving());
        if (c.movedAside) {
            EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 43) << "the fresh store took the child's write";
            EXPECT_FALSE(PlayerPrefs::HasKey("row1599"))
                << "the damaged store's log was replayed into the new one";
        } else {
            EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 42);
            EXPECT_EQ(PlayerPrefs::GetString("row1599"), std::string(100, 'r'));
        }
        PlayerPrefs::Close();
    }
}

TEST(PlayerPrefsFaults, EveryMovedAsideFileIsKept) {
    engine::SystemClock::SetManual(1700000000, 0);  // both in the same second
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / PlayerPrefs::FileName;
    for (const char* junk : {"first junk", "second junk", "third junk"}) {
        testsupport::WriteFile(file, std::string(junk) + std::string(4096, '.'));
        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
        PlayerPrefs::Close();
    }
    engine::SystemClock::UseSystem();
    const auto aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_EQ(aside[0], std::string(PlayerPrefs::FileName) + ".corrupt-20231114-221320");
    std::string all;
    for (const auto& name : aside) all += ReadBytes(dir.Path() / name).substr(0, 12) + "|";
    for (const char* junk : {"first junk", "second junk", "third junk"})
        EXPECT_NE(all.find(junk), std::string::npos) << junk << " was overwritten: " << all;
}

// A full disk in the middle of a run: one error line when commits start failing, one when they
// work again, the writes of the failing frames kept and committed then.
TEST(PlayerPrefsFaults, CommitsFailingOnAFullDiskAreLoggedOnceAndRecover) {
    testsupport::TempDir dir;
    testsupport::FaultVfs vfs;
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::EndFrame();
    engine::LogCapture log;
    vfs.FailWrites(SQLITE_FULL);
    for (int frame = 2; frame <= 300; ++frame) {
        PlayerPrefs::SetInt("coins", frame);
        PlayerPrefs::SetString("hangar", "frame " + std::to_string(frame));
        PlayerPrefs::EndFrame();
    }
    EXPECT_FALSE(PlayerPrefs::Saving());
    EXPECT_NE(PlayerPrefs::Problem().find("full"), std::string::npos) << PlayerPrefs::Problem();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_GT(vfs.FailedWrites(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);

    vfs.FailWrites(SQLITE_OK);
    PlayerPrefs::EndFrame();
    EXPECT_TRUE(PlayerPrefs::Saving());
    EXPECT_EQ(PlayerPrefs::Problem(), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "work again"));
    EXPECT_EQ(PlayerPrefs::PendingCount(), 0u);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
    EXPECT_EQ(PlayerPrefs::GetString("hangar"), "frame 300");

    // Closing while commits still fail loses those writes, and says so.
    vfs.FailWrites(SQLITE_FULL);
    PlayerPrefs::SetInt("coins", 301);
    PlayerPrefs::SetInt("gems", 1);
    PlayerPrefs::EndFrame();
    log.Clear();
    PlayerPrefs::Close();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "closed with 2 write(s) that never reached"));
    vfs.FailWrites(SQLITE_OK);
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
    PlayerPrefs::Close();
}

// The same with a real limit: the process may not grow files past a size (RLIMIT_FSIZE), then the
// limit is lifted. Runs in a child, which reports the error lines it logged.
TEST(PlayerPrefsFaults, AFileSizeLimitFailsCommitsUntilItIsLifted) {
    testsupport::TempDir dir;
    rlimit hard{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &hard), 0);
    if (hard.rlim_max != RLIM_INFINITY && hard.rlim_max < (8u << 20))
        GTEST_SKIP() << "the hard file size limit is too low to lift a soft one above it";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);
        engine::LogCapture log;
        int result[4] = {0, 0, 0, 0};
        if (!PlayerPrefs::Open(dir.Path())) _exit(3);
        PlayerPrefs::SetInt("coins", 1);
        PlayerPrefs::Save();
        rlimit low = hard;
        low.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &low);
        for (int frame = 2; frame <= 100; ++frame) {
            PlayerPrefs::SetInt("coins", frame);
            PlayerPrefs::SetString("blob" + std::to_string(frame % 4),
                                   std::string(40000, char('a' + frame % 26)));
            PlayerPrefs::EndFrame();
        }
        result[0] = PlayerPrefs::Saving();
        result[1] = static_cast<int>(log.Count(engine::LogLevel::Error));
        setrlimit(RLIMIT_FSIZE, &hard);
        PlayerPrefs::EndFrame();
        result[2] = PlayerPrefs::Saving();
        result[3] = static_cast<int>(log.Count(engine::LogLevel::Error));
        PlayerPrefs::Close();
        if (write(fds[1], result, sizeof result) != sizeof result) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    int result[4] = {-1, -1, -1, -1};
    ASSERT_EQ(read(fds[0], result, sizeof result), static_cast<ssize_t>(sizeof result));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(result[0], 0) << "commits past the limit should fail";
    EXPECT_EQ(result[1], 1) << "one error line while failing";
    EXPECT_EQ(result[2], 1) << "commits work once the limit is lifted";
    EXPECT_EQ(result[3], 1);
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100);
    EXPECT_EQ(PlayerPrefs::GetString("blob0"), std::string(40000, char('a' + 100 % 26)));
    PlayerPrefs::Close();
}

}  // namespace
