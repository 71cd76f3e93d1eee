/*
 * Checks how the data directory is chosen and prepared. The choice is tested with a made-up
 * environment passed in as a function, so the real variables play no part. The preparation is
 * tested on real directories under a temporary one.
 */
#include "app/DataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "tests/support/TempDir.h"

namespace {

using app::DataDir;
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

TEST(DataDirEnsure, RefusesAFileAndAnUnwritableDirectory) {
    testsupport::TempDir tmp;
    fs::path file = tmp.Path() / "plain";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Ensure looks at it.
    std::ofstream(file) << "x";
    std::string error;
    EXPECT_FALSE(DataDir::Ensure(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos);
    // Nothing can be created below a plain file, so this covers a failing creation.
    EXPECT_FALSE(DataDir::Ensure(file / "below", error));

    // Permission bits do not stop root, so the rest would fail there. The checks above have
    // already run.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    fs::path locked = tmp.Path() / "locked";
    fs::create_directory(locked);
    chmod(locked.c_str(), 0500);
    // Cleared so that the text found below can only come from this call.
    error.clear();
    EXPECT_FALSE(DataDir::Ensure(locked, error));
    EXPECT_NE(error.find("not writable"), std::string::npos);
    // EXPECT does not end the test on failure, so the mode is restored either way before tmp is
    // cleaned up.
    chmod(locked.c_str(), 0700);
}

}  // namespace
