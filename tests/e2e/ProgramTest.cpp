// The built hangar-merge program as a child process: options, exit codes, the no-display line,
// the XDG data directory and a script run that repeats exactly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

fs::path Program() {
    // Test programs live in <build>/tests, the game in <build>/app.
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "hangar-merge";
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    int code = -1;
    std::string out, err;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Program())) GTEST_SKIP() << "hangar-merge is not built at " << Program();
    }
    // Runs the program with a clean environment plus env, the given arguments and standard input.
    Outcome Start(const std::string& args, const std::string& env = "", const std::string& input = "") {
        fs::path in = tmp.Path() / "stdin", out = tmp.Path() / "stdout", err = tmp.Path() / "stderr";
        std::ofstream(in, std::ios::binary) << input;
        // Sanitizer settings (the suite's leak suppressions) reach the child too.
        std::string keep;
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* v = std::getenv(name)) keep += std::string(" ") + name + "='" + v + "'";
        std::string cmd = "env -i HOME=" + (tmp.Path() / "home").string() + " SDL_AUDIODRIVER=dummy" + keep +
                          " " + env + " " + Program().string() + " " + args + " <" + in.string() + " >" +
                          out.string() + " 2>" + err.string();
        int status = std::system(cmd.c_str());
        Outcome r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(out);
        r.err = Read(err);
        return r;
    }
    testsupport::TempDir tmp;
};

TEST_F(ProgramTest, HelpVersionAndBadOptions) {
    Outcome help = Start("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: hangar-merge"), std::string::npos);
    Outcome version = Start("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("hangar-merge ", 0), 0u);
    Outcome bad = Start("--fly");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, "hangar-merge: unknown option --fly (see --help)\n");
    EXPECT_EQ(bad.out, "");
}

TEST_F(ProgramTest, WithoutADisplayOneLinePointsAtHeadless) {
    for (const char* env :
         {"SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=offscreen", "DISPLAY= WAYLAND_DISPLAY="}) {
        Outcome r = Start("--data-dir " + (tmp.Path() / "d").string(), env);
        EXPECT_EQ(r.code, 2) << env;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << env << ": " << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ProgramTest, DataLivesUnderXdgDataHomeOrTheHomeDefault) {
    fs::path xdg = tmp.Path() / "xdg";
    Outcome r = Start("--headless", "XDG_DATA_HOME=" + xdg.string(), "{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(xdg / "hangar-merge" / "PlayerPrefs.db"));
    EXPECT_TRUE(fs::exists(xdg / "hangar-merge" / "hangar-merge.log"));
    // A relative variable is ignored: the default under HOME is used.
    Outcome rel = Start("--headless", "XDG_DATA_HOME=relative/dir", "{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(rel.code, 0) << rel.err;
    EXPECT_TRUE(fs::exists(tmp.Path() / "home" / ".local" / "share" / "hangar-merge" / "PlayerPrefs.db"));
}

TEST_F(ProgramTest, AScriptRunsTheSameWayTwiceAndKeepsItsOutputClean) {
    std::string script =
        "# two planes, merged, flown\n"
        "{\"cmd\":\"tap\",\"path\":\"BaseUI/Canvas/Buttons/Buy\",\"id\":1}\n"
        "{\"cmd\":\"tap\",\"path\":\"BaseUI/Canvas/Buttons/Buy\",\"id\":2}\n"
        "{\"cmd\":\"drag\",\"from\":1,\"to\":0}\n"
        "{\"cmd\":\"advance\",\"seconds\":1.5}\n"
        "{\"cmd\":\"tap\",\"path\":\"MergePlane/Panel/Close\"}\n"
        "{\"cmd\":\"drag\",\"from\":0,\"to\":\"runway\"}\n"
        "{\"cmd\":\"advance\",\"seconds\":20}\n"
        "{\"cmd\":\"dump\",\"id\":\"end\"}\n"
        "{\"cmd\":\"quit\"}\n";
    fs::path file = tmp.Path() / "play.jsonl";
    std::ofstream(file) << script;
    Outcome a = Start("--headless --seed 11 --data-dir " + (tmp.Path() / "a").string() + " --script " +
                      file.string());
    Outcome b =
        Start("--headless --seed 11 --data-dir " + (tmp.Path() / "b").string() + " --script -", "", script);
    ASSERT_EQ(a.code, 0) << a.err << a.out;
    ASSERT_EQ(b.code, 0) << b.err << b.out;
    // One ready line and one line per command (comments answer nothing).
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 10) << a.out;
    auto strip = [](std::string s) {
        size_t at = s.find("\"dataDir\":");
        return s.erase(at, s.find('}', at) - at);
    };
    EXPECT_EQ(strip(a.out), strip(b.out)) << "same seed and script, different output";
    EXPECT_NE(a.out.find("\"id\":\"end\",\"ok\":true"), std::string::npos);
    EXPECT_NE(a.out.find("\"flying\":true"), std::string::npos);
}

TEST_F(ProgramTest, AFailedCommandOrAMissingScriptIsExitCodeOne) {
    Outcome failed = Start("--headless --data-dir " + (tmp.Path() / "d").string(), "",
                           "{\"cmd\":\"advance\",\"seconds\":-1}\n{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.out.find("\"ok\":false"), std::string::npos);
    Outcome missing = Start("--headless --data-dir " + (tmp.Path() / "d").string() + " --script " +
                            (tmp.Path() / "none.jsonl").string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos);
}

}  // namespace
}  // namespace e2e
