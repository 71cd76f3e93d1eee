#include "app/DataDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "tests/support/TempDir.h"

namespace {

using app::DataDir;
using app::DataDirLock;
namespace fs = std::filesystem;

// A variable left out of env is unset, which differs from one set to an empty string. An empty
// flag member means no flag was given.
struct EnvCase {
    std::map<std::string, std::string> env;
    std::optional<std::string> flag;
    std::string expected;
};

class DataDirResolve : public ::testing::TestWithParam<EnvCase> {};

TEST_P(DataDirResolve, FollowsTheXdgRules) {
    const EnvCase& c = GetParam();
    DataDir::Env env = [&c](const std::string& name) -> std::optional<std::string> {
        auto it = c.env.find(name);
        if (it == c.env.end()) return std::nullopt;
        return it->second;
    };
    // Compares text because path equality ignores doubled separators: "/xdg//hangar-merge" would
    // pass as a path.
    EXPECT_EQ(DataDir::Resolve(c.flag, env).string(), c.expected);
}

// The flag's directory is used as it is, with no "hangar-merge" added. The last case also shows
// that ".." is resolved, the trailing slash stays and HOME is not needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirResolve,
    ::testing::Values(
        EnvCase{{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, {}, "/xdg/hangar-merge"},
        EnvCase{{{"XDG_DATA_HOME", "/xdg/"}, {"HOME", "/home/p"}}, {}, "/xdg/hangar-merge"},
        // An empty or relative XDG_DATA_HOME is ignored: the default under HOME is used.
        EnvCase{{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, {}, "/home/p/.local/share/hangar-merge"},
        EnvCase{{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/p"}}, {}, "/home/p/.local/share/hangar-merge"},
        EnvCase{{{"XDG_DATA_HOME", "./x"}, {"HOME", "/home/p"}}, {}, "/home/p/.local/share/hangar-merge"},
        EnvCase{{{"HOME", "/home/p"}}, {}, "/home/p/.local/share/hangar-merge"},
        // The flag wins over the environment.
        EnvCase{{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/srv/hm", "/srv/hm"},
        EnvCase{{{"XDG_DATA_HOME", "/xdg"}}, "/srv/a/../hm/", "/srv/hm/"}));

TEST(DataDirResolveRelative, FlagIsMadeAbsolute) {
    fs::path p = DataDir::Resolve(std::string("rel/dir"), [](const std::string&) { return std::nullopt; });
    EXPECT_TRUE(p.is_absolute());
    // Relative flags count from the working directory: started in /work, this gives /work/rel/dir.
    EXPECT_EQ(p, (fs::current_path() / "rel/dir").lexically_normal());
}

TEST(DataDirResolveRelative, WithoutHomeUsesTheAccountsHome) {
    // The account's home differs between machines, so only the end of the path is checked.
    fs::path p = DataDir::Resolve(std::nullopt, [](const std::string&) { return std::nullopt; });
    EXPECT_TRUE(p.is_absolute());
    EXPECT_EQ(p.filename(), "hangar-merge");
    EXPECT_EQ(p.parent_path().filename(), "share");
}

TEST(DataDirEnsure, CreatesNestedDirectoriesAndAcceptsExistingOnes) {
    testsupport::TempDir tmp;
    fs::path dir = tmp.Path() / "a" / "b" / "hangar-merge";
    std::string error;
    ASSERT_TRUE(DataDir::Ensure(dir, error)) << error;
    EXPECT_TRUE(fs::is_directory(dir));
    // The second call finds the directory already there and must succeed too.
    EXPECT_TRUE(DataDir::Ensure(dir, error)) << error;
}

TEST(DataDirEnsure, RefusesAFileButAcceptsAnUnwritableDirectory) {
    testsupport::TempDir tmp;
    fs::path file = tmp.Path() / "plain";
    std::ofstream(file) << "x";
    std::string error;
    EXPECT_FALSE(DataDir::Ensure(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos);
    EXPECT_FALSE(DataDir::Ensure(file / "below", error));

    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere: the directory would not be unwritable";
    fs::path locked = tmp.Path() / "locked";
    fs::create_directory(locked);
    chmod(locked.c_str(), 0500);
    error.clear();
    EXPECT_TRUE(DataDir::Ensure(locked, error)) << "the game runs memory-only there: " << error;
    chmod(locked.c_str(), 0700);
}

TEST(DataDirLock, OneHolderAtATimeAndTheSecondIsToldWho) {
    testsupport::TempDir tmp;
    std::string message;
    DataDirLock first, second;
    ASSERT_EQ(first.Acquire(tmp.Path(), message), DataDirLock::Result::Acquired) << message;
    EXPECT_EQ(second.Acquire(tmp.Path(), message), DataDirLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(message, "the game is already running on the data directory " + tmp.Str() + " (process " +
                           std::to_string(getpid()) + ")");
    // Another directory is not guarded by this lock.
    DataDirLock other;
    fs::create_directory(tmp.Path() / "other");
    EXPECT_EQ(other.Acquire(tmp.Path() / "other", message), DataDirLock::Result::Acquired) << message;
    first.Release();
    EXPECT_EQ(second.Acquire(tmp.Path(), message), DataDirLock::Result::Acquired) << message;
}

// A killed holder leaves no stale lock behind.
TEST(DataDirLock, AKilledHolderReleasesTheDirectory) {
    testsupport::TempDir tmp;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        DataDirLock lock;
        std::string message;
        char ok = lock.Acquire(tmp.Path(), message) == DataDirLock::Result::Acquired ? 'y' : 'n';
        if (write(fds[1], &ok, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(fds[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    DataDirLock mine;
    std::string message;
    EXPECT_EQ(mine.Acquire(tmp.Path(), message), DataDirLock::Result::HeldElsewhere);
    EXPECT_NE(message.find("(process " + std::to_string(pid) + ")"), std::string::npos) << message;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(mine.Acquire(tmp.Path(), message), DataDirLock::Result::Acquired) << message;
}

}  // namespace
