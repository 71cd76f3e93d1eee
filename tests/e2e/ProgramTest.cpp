// The built hangar-merge program as a child process: options, exit codes, the no-display line,
// the XDG data directory, a script run that repeats exactly, one program per data directory, a
// read-only one, one on a disk that fills up, and one whose standard error nobody reads.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "framework/json/JToken.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Resolving the link to the running test binary makes the result independent of the working
// directory. The first parent_path drops the file name and the second drops the tests directory.
fs::path Program() {
    // Test programs live in <build>/tests, the game in <build>/app.
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "hangar-merge";
}

// Returns the bytes unchanged; a file that cannot be opened gives an empty string.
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

// A dump after one purchase on a new game: the first plane in place 0, paid from the 10000 coins.
bool Bought(const std::string& dump) {
    return dump.find("\"coins\":\"9000\"") != std::string::npos &&
           dump.find("{\"index\":0,\"content\":\"plane\",\"level\":1") != std::string::npos;
}

// A headless program that keeps running: commands go to its standard input one line at a time.
class Running {
public:
    Running(const fs::path& dataDir, const fs::path& err, const std::vector<std::string>& extraArgs = {}) {
        std::vector<std::string> args = {"hangar-merge", "--headless", "--data-dir", dataDir.string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(e, 2);
            close(in[1]);
            close(out[0]);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("HM_TEST");  // the program logs to standard error as it does for a player
            execv(Program().c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        _in = in[1];
        _out = out[0];
    }
    ~Running() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        if (_in >= 0) close(_in);
        if (_out >= 0) close(_out);
    }
    // The next line the program answers ("" at the end of its output).
    std::string Line() {
        std::string line;
        char c;
        while (read(_out, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    // Sends one command and returns its answer.
    std::string Do(const std::string& command) {
        std::string line = command + "\n";
        if (write(_in, line.data(), line.size()) != ssize_t(line.size())) return "";
        return Line();
    }
    // Sends quit and waits for the exit code.
    int Quit() {
        Do("{\"cmd\":\"quit\"}");
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    int _in = -1, _out = -1;
};

TEST_F(ProgramTest, HelpVersionAndBadOptions) {
    Outcome help = Start("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: hangar-merge"), std::string::npos);
    Outcome version = Start("--version");
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(version.out.rfind("hangar-merge ", 0), 0u);
    Outcome bad = Start("--fly");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, "hangar-merge: unknown option --fly (see --help)\n");
    // The complaint goes to standard error alone, so a reader of standard output gets nothing to
    // misparse.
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
    // The quit command on standard input ends the run, so the process exits by itself and its
    // files can be checked.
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

// The network member of a dump line.
framework::JObjectPtr Network(const std::string& dumpLine) {
    auto answer = framework::JObject::OptParse(dumpLine);
    return (*answer)["network"]->OptObject(std::make_shared<framework::JObject>());
}

// Steps a running program until its dump reports the origin reachable or two seconds have passed.
framework::JObjectPtr NetworkOnceReachable(Running& game) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    framework::JObjectPtr net = Network(game.Do("{\"cmd\":\"dump\"}"));
    while (!(*net)["reachable"]->OptBool(false) && std::chrono::steady_clock::now() < end) {
        game.Do("{\"cmd\":\"advance\",\"frames\":1}");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        net = Network(game.Do("{\"cmd\":\"dump\"}"));
    }
    return net;
}

// The services' base addresses come from settings.json in the data directory, --backend replaces
// them, and the reachability check probes the centre: a loopback server there reads as reachable.
// A malformed file is one error line and the game starts; a non-http --backend is a usage error;
// no settings at all is a quiet build without a back end.
TEST_F(ProgramTest, TheSettingsFileAndBackendOptionPointTheGameAtItsServices) {
    testsupport::LoopbackServer server;
    server.server().Get(
        "/", [](const httplib::Request&, httplib::Response& res) { res.set_content("up", "text/plain"); });
    const std::string base = server.Start();

    const fs::path fromFile = tmp.Path() / "file";
    testsupport::WriteFile(fromFile / "settings.json",
                           "{\"backend\": \"" + base + "/\", \"patch\": \"https://patches.invalid\"}\n");
    {
        Running game(fromFile, tmp.Path() / "file.err");
        ASSERT_NE(game.Line().find("\"ok\":true"), std::string::npos);
        framework::JObjectPtr net = NetworkOnceReachable(game);
        EXPECT_EQ((*net)["origin"]->OptString(), base) << net->ToString();
        EXPECT_TRUE((*net)["reachable"]->OptBool(false)) << net->ToString();
        auto services = (*net)["services"];
        EXPECT_EQ((*services)["account"]->OptString(), base) << net->ToString();
        EXPECT_EQ((*services)["patch"]->OptString(), "https://patches.invalid") << net->ToString();
        EXPECT_EQ(game.Quit(), 0);
        EXPECT_EQ(Read(tmp.Path() / "file.err"), "");
    }

    const fs::path malformed = tmp.Path() / "malformed";
    testsupport::WriteFile(malformed / "settings.json", "{\"backend\": \"http://127.0.0.1:1\",");
    {
        Running game(malformed, tmp.Path() / "malformed.err", {"--backend", base});
        ASSERT_NE(game.Line().find("\"ok\":true"), std::string::npos);
        framework::JObjectPtr net = NetworkOnceReachable(game);
        EXPECT_EQ((*net)["origin"]->OptString(), base) << net->ToString();
        EXPECT_TRUE((*net)["reachable"]->OptBool(false)) << net->ToString();
        EXPECT_EQ(game.Quit(), 0);
        const std::string err = Read(tmp.Path() / "malformed.err");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find((malformed / "settings.json").string() + ": not valid JSON"), std::string::npos)
            << err;
    }

    Outcome ftp = Start("--headless --backend ftp://127.0.0.1 --data-dir " + (tmp.Path() / "ftp").string());
    EXPECT_EQ(ftp.code, 2);
    EXPECT_EQ(std::count(ftp.err.begin(), ftp.err.end(), '\n'), 1) << ftp.err;
    EXPECT_NE(ftp.err.find("--backend"), std::string::npos) << ftp.err;
    EXPECT_EQ(ftp.out, "");

    // Nothing configured: no origin, nothing probed, nothing on standard error.
    Outcome none = Start("--headless --data-dir " + (tmp.Path() / "none").string(), "",
                         "{\"cmd\":\"advance\",\"seconds\":40}\n{\"cmd\":\"dump\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(none.code, 0) << none.err;
    EXPECT_EQ(none.err, "");
    EXPECT_NE(none.out.find("\"origin\":null"), std::string::npos) << none.out;
    EXPECT_NE(
        none.out.find("\"services\":{\"center\":null,\"account\":null,\"houseAds\":null,\"patch\":null}"),
        std::string::npos)
        << none.out;
}

// A second program on a data directory in use refuses to start: exit 1 and one line, headless
// and windowed, and the first one's data and log stay as they are.
TEST_F(ProgramTest, ASecondProgramOnTheSameDataDirectoryExitsWithOneLine) {
    const fs::path data = tmp.Path() / "shared";
    Running first(data, tmp.Path() / "first.err");
    std::string ready = first.Line();
    ASSERT_NE(ready.find("\"ok\":true"), std::string::npos) << ready;
    ASSERT_NE(first.Do("{\"cmd\":\"tap\",\"path\":\"BaseUI/Canvas/Buttons/Buy\"}").find("\"ok\":true"),
              std::string::npos);
    ASSERT_NE(first.Do("{\"cmd\":\"advance\",\"seconds\":1}").find("\"ok\":true"), std::string::npos);
    const std::string log = Read(data / "hangar-merge.log");
    const std::string db = Read(data / "PlayerPrefs.db") + Read(data / "PlayerPrefs.db-wal");
    ASSERT_NE(log.find("starting"), std::string::npos);

    Outcome headless = Start("--headless --data-dir " + data.string(), "", "{\"cmd\":\"quit\"}\n");
    Outcome window = Start("--data-dir " + data.string(), "SDL_VIDEODRIVER=dummy");
    testsupport::WriteFile(tmp.Path() / "in.json",
                           R"({"format":"hangar-merge-progress","version":1,"keys":[]})");
    Outcome exported =
        Start("--export " + (tmp.Path() / "out.json").string() + " --data-dir " + data.string());
    Outcome imported =
        Start("--import " + (tmp.Path() / "in.json").string() + " --data-dir " + data.string());
    EXPECT_FALSE(fs::exists(tmp.Path() / "out.json"));
    for (const Outcome* r : {&headless, &window, &exported, &imported}) {
        EXPECT_EQ(r->code, 1);
        EXPECT_EQ(std::count(r->err.begin(), r->err.end(), '\n'), 1) << r->err;
        EXPECT_NE(r->err.find("the game is already running on the data directory " + data.string()),
                  std::string::npos)
            << r->err;
    }
    EXPECT_EQ(window.out, "");
    EXPECT_EQ(std::count(headless.out.begin(), headless.out.end(), '\n'), 1) << headless.out;
    EXPECT_EQ(headless.out.rfind("{\"ok\":false,\"event\":\"ready\"", 0), 0u) << headless.out;
    EXPECT_NE(headless.out.find("\"error\":\"the game is already running"), std::string::npos);

    EXPECT_EQ(Read(data / "hangar-merge.log"), log) << "the second program touched the first one's log";
    EXPECT_FALSE(fs::exists(data / "hangar-merge.log.1"));
    EXPECT_EQ(Read(data / "PlayerPrefs.db") + Read(data / "PlayerPrefs.db-wal"), db);
    std::string dump = first.Do("{\"cmd\":\"dump\"}");
    EXPECT_TRUE(Bought(dump)) << "the first one's purchase: " << dump;
    EXPECT_EQ(first.Quit(), 0);
    EXPECT_EQ(Read(tmp.Path() / "first.err"), "");

    // Once the first has ended the directory is free again, and the purchase is there.
    Outcome after =
        Start("--headless --data-dir " + data.string(), "", "{\"cmd\":\"dump\"}\n{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_TRUE(Bought(after.out)) << after.out;
}

// A data directory that cannot be written: the game runs on what it could read, says so in the
// ready line's warning and with a toast, and exits 0. As root the program runs as nobody, so that
// the permission bits hold.
TEST_F(ProgramTest, AReadOnlyDataDirectoryRunsMemoryOnlyWithAWarning) {
    const fs::path data = tmp.Path() / "ro";
    Outcome setup = Start("--headless --data-dir " + data.string(), "",
                          "{\"cmd\":\"tap\",\"path\":\"BaseUI/Canvas/Buttons/Buy\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(setup.code, 0) << setup.err;
    std::string prefix;
    if (geteuid() == 0) {
        if (system("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0)
            GTEST_SKIP() << "setpriv cannot drop root privileges here";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        for (const auto& e : fs::directory_iterator(data))
            ASSERT_EQ(chown(e.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
    }
    chmod(tmp.Path().c_str(), 0755);
    chmod(data.c_str(), 0555);
    const std::string db = Read(data / "PlayerPrefs.db");
    const std::string setupLog = Read(data / "hangar-merge.log");
    ASSERT_NE(setupLog, "");
    // Start runs "env -i ... program"; the prefix goes in front of the whole command.
    fs::path in = tmp.Path() / "ro.in", out = tmp.Path() / "ro.out", err = tmp.Path() / "ro.err";
    std::ofstream(in) << "{\"cmd\":\"advance\",\"seconds\":1}\n{\"cmd\":\"dump\"}\n{\"cmd\":\"quit\"}\n";
    std::string keep;
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(name)) keep += std::string(name) + "='" + v + "' ";
    std::string cmd = prefix + "env -i HOME=/nonexistent SDL_AUDIODRIVER=dummy " + keep + Program().string() +
                      " --headless --data-dir " + data.string() + " <" + in.string() + " >" + out.string() +
                      " 2>" + err.string();
    int status = std::system(cmd.c_str());
    chmod(data.c_str(), 0755);
    std::string output = Read(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << Read(err);
    std::string ready = output.substr(0, output.find('\n'));
    EXPECT_NE(ready.find("\"ok\":true"), std::string::npos) << ready;
    EXPECT_NE(ready.find("\"warning\":\""), std::string::npos) << ready;
    EXPECT_NE(ready.find("directory is read-only"), std::string::npos) << ready;
    EXPECT_NE(ready.find("progress is not being saved"), std::string::npos) << ready;
    EXPECT_NE(output.find("\"toasts\":[\"Your progress is not being saved right now.\"]"), std::string::npos)
        << output;
    EXPECT_TRUE(Bought(output)) << "the stored purchase was read: " << output;
    EXPECT_EQ(Read(data / "PlayerPrefs.db"), db);
    const std::string log = Read(data / "hangar-merge.log");
    EXPECT_EQ(log.rfind(setupLog, 0), 0u) << "the previous run's log was lost";
    EXPECT_NE(log.find("directory is read-only", setupLog.size()), std::string::npos) << log;
}

// The number of lines of text that contain part.
size_t LinesWith(const std::string& text, const std::string& part) {
    size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

// A data directory on a small file system of its own (in a mount namespace of this test process,
// so nothing outside it sees the mount), filled up while the game runs and then freed: one error
// line when commits start failing and one when they work again, the log says what it lost, and
// after a restart nothing committed is missing.
TEST_F(ProgramTest, ADiskThatFillsUpAndFreesAgainLosesNothing) {
    const fs::path data = tmp.Path() / "small";
    fs::create_directory(data);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", data.c_str(), "tmpfs", 0, "size=16m") != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
    struct Unmount {
        fs::path dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{data};

    const fs::path errFile = tmp.Path() / "small.err";
    const std::string buy = "{\"cmd\":\"tap\",\"path\":\"BaseUI/Canvas/Buttons/Buy\"}";
    framework::JObjectPtr before;
    std::string firstCoins;
    {
        Running game(data, errFile);
        ASSERT_NE(game.Line().find("\"ok\":true"), std::string::npos);
        ASSERT_NE(game.Do(buy).find("\"ok\":true"), std::string::npos);
        ASSERT_NE(game.Do("{\"cmd\":\"advance\",\"seconds\":1}").find("\"ok\":true"), std::string::npos);
        firstCoins = (*framework::JObject::Parse(game.Do("{\"cmd\":\"dump\"}")))["coins"]->OptString();

        // Fill the disk to the last byte.
        const fs::path filler = data / "filler";
        int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, "f", 1) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);

        ASSERT_NE(game.Do(buy).find("\"ok\":true"), std::string::npos);
        ASSERT_NE(game.Do("{\"cmd\":\"advance\",\"seconds\":10}").find("\"ok\":true"), std::string::npos);
        const std::string full = game.Do("{\"cmd\":\"dump\"}");
        EXPECT_NE(full.find("Your progress is not being saved right now."), std::string::npos) << full;
        std::string err = Read(errFile);
        EXPECT_EQ(LinesWith(err, "commits fail"), 1u) << err;
        // One line from each writer: the preference store and the back-end centre's files.
        EXPECT_EQ(LinesWith(err, "No space left on device") + LinesWith(err, "is full"), 2u) << err;
        EXPECT_EQ(LinesWith(err, "[OrbalCenter]"), 1u) << err;

        fs::remove(filler);
        // Long enough for the centre's five-second session write.
        ASSERT_NE(game.Do("{\"cmd\":\"advance\",\"seconds\":6}").find("\"ok\":true"), std::string::npos);
        err = Read(errFile);
        EXPECT_EQ(LinesWith(err, "commits fail"), 1u) << err;
        EXPECT_EQ(LinesWith(err, "work again"), 1u) << err;
        EXPECT_EQ(LinesWith(err, "[OrbalCenter] files are written again"), 1u) << err;
        before = framework::JObject::Parse(game.Do("{\"cmd\":\"dump\"}"));
        EXPECT_EQ(game.Quit(), 0);
    }
    // The log holds the failure, or says that lines were lost while the disk was full.
    const std::string log = Read(data / "hangar-merge.log");
    EXPECT_EQ(LinesWith(log, "commits fail") + LinesWith(log, "log line(s) could not be written"), 1u) << log;
    EXPECT_EQ(LinesWith(log, "work again"), 1u) << log;

    Running again(data, errFile);
    ASSERT_NE(again.Line().find("\"ok\":true"), std::string::npos);
    framework::JObjectPtr after = framework::JObject::Parse(again.Do("{\"cmd\":\"dump\"}"));
    EXPECT_EQ((*after)["coins"]->OptString(), (*before)["coins"]->OptString());
    EXPECT_EQ((*after)["places"]->ToString(), (*before)["places"]->ToString());
    EXPECT_NE((*before)["coins"]->OptString(), firstCoins) << "the purchase made on the full disk is kept";
    EXPECT_EQ(again.Quit(), 0);
}

// Standard error is a pipe that nobody reads: error lines fill it within a few commands, and the
// program must still answer every command and end.
TEST_F(ProgramTest, KeepsAnsweringWhileStandardErrorIsNotRead) {
    std::string failing =
        R"({"cmd":"screenshot","file":"/nonexistent-dir/)" + std::string(3000, 'a') + R"(.png"})";
    std::string script;
    for (int i = 0; i < 40; ++i) script += failing + "\n";
    script += "{\"cmd\":\"hello\",\"id\":\"last\"}\n{\"cmd\":\"quit\"}\n";
    fs::path file = tmp.Path() / "errors.jsonl", out = tmp.Path() / "stdout";
    std::ofstream(file) << script;

    std::vector<std::string> env = {"HOME=" + (tmp.Path() / "home").string(), "SDL_AUDIODRIVER=dummy"};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    std::vector<std::string> args = {Program().string(),          "--headless", "--data-dir",
                                     (tmp.Path() / "d").string(), "--script",   file.string()};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        if (!std::freopen(out.c_str(), "w", stdout)) _exit(99);
        execve(argv[0], argv.data(), envp.data());
        _exit(98);
    }
    close(err[1]);  // the read end stays open and unread
    int status = 0;
    bool ended = false;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < until;) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(err[0]);
    ASSERT_TRUE(ended) << "the program stopped while standard error was full";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;  // the screenshots failed
    std::string answers = Read(out);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 43) << answers.substr(0, 300);
    EXPECT_NE(answers.find(R"({"id":"last","ok":true)"), std::string::npos);
}

// Export, import and the simulator as the program runs them: exit codes, one line each, and files
// that are whole or absent.
TEST_F(ProgramTest, ExportImportAndSimulateRunAndExit) {
    const fs::path a = tmp.Path() / "a", b = tmp.Path() / "b", file = tmp.Path() / "save.json";
    Outcome played = Start("--headless --data-dir " + a.string(), "",
                           "{\"cmd\":\"tap\",\"path\":\"BaseUI/Canvas/Buttons/Buy\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(played.code, 0) << played.err;
    Outcome exported = Start("--export " + file.string() + " --data-dir " + a.string());
    EXPECT_EQ(exported.code, 0) << exported.err;
    EXPECT_NE(exported.out.find("exported"), std::string::npos) << exported.out;
    Outcome imported = Start("--import " + file.string() + " --data-dir " + b.string());
    EXPECT_EQ(imported.code, 0) << imported.err;
    Outcome check =
        Start("--headless --data-dir " + b.string(), "", "{\"cmd\":\"dump\"}\n{\"cmd\":\"quit\"}\n");
    EXPECT_TRUE(Bought(check.out)) << check.out;

    testsupport::WriteFile(tmp.Path() / "foreign.json", R"({"format":"another-game","version":1,"keys":[]})");
    const std::string before = Read(b / "PlayerPrefs.db");
    Outcome refused =
        Start("--import " + (tmp.Path() / "foreign.json").string() + " --data-dir " + b.string());
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_NE(refused.err.find("not a Hangar Merge progress file"), std::string::npos) << refused.err;
    EXPECT_EQ(Read(b / "PlayerPrefs.db"), before);

    const fs::path csv1 = tmp.Path() / "one.csv", csv2 = tmp.Path() / "two.csv";
    Outcome sim1 = Start("--simulate 0.1 --strategy casual --seed 3 --csv " + csv1.string());
    Outcome sim2 = Start("--simulate 0.1 --strategy casual --seed 3 --csv " + csv2.string());
    EXPECT_EQ(sim1.code, 0) << sim1.err;
    EXPECT_EQ(sim2.code, 0) << sim2.err;
    const std::string rows = Read(csv1);
    EXPECT_EQ(rows.substr(0, 7), "minute,");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 7) << rows;
    EXPECT_EQ(Read(csv2), rows);
    EXPECT_FALSE(fs::exists(tmp.Path() / "one.csv.tmp"));
    Outcome unwritable = Start("--simulate 0.1 --csv " + (tmp.Path() / "no" / "dir" / "x.csv").string());
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace e2e
