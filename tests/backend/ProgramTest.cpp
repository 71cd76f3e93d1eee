// The built hangar-merge-backend as a child process: options and exit codes, the ready line of
// --port 0, a clean stop on SIGINT and SIGTERM with its data kept, a port already in use.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "backend/Envelope.h"
#include "tests/support/TempDir.h"

namespace backendtest {
namespace {

namespace fs = std::filesystem;

fs::path Program() {
    // Test programs live in <build>/tests, the back-end in <build>/backend.
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "backend" / "hangar-merge-backend";
}

// A running child with its standard output read line by line.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
    std::string errFile;

    // The next line without its newline; nothing at the end of the output.
    std::optional<std::string> ReadLine() {
        char buffer[512];
        if (!out || !std::fgets(buffer, sizeof buffer, out)) return std::nullopt;
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        if (out) std::fclose(out);
        out = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

Child Spawn(const std::vector<std::string>& args, const fs::path& errFile) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    Child c;
    c.errFile = errFile;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(pipeFds[1], 1);
        FILE* err = std::fopen(errFile.c_str(), "w");
        if (err) dup2(fileno(err), 2);
        close(pipeFds[0]);
        std::vector<char*> argv;
        std::string program = Program().string();
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    c.out = fdopen(pipeFds[0], "r");
    return c;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BackendProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Program())) GTEST_SKIP() << "hangar-merge-backend is not built at " << Program();
    }
    testsupport::TempDir tmp;
};

TEST_F(BackendProgramTest, HelpAndBadOptions) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* text;  // on stdout for 0, on stderr otherwise
    };
    const Case cases[] = {
        {{"--help"}, 0, "--data-dir DIR"},
        {{"--port", "70000"}, 2, "--port takes a number from 0 to 65535"},
        {{"--port"}, 2, "--port takes a number"},
        {{"--fault", "/api/x=boom"}, 2, "fault kind 'boom'"},
        {{"--frobnicate"}, 2, "unknown option --frobnicate"},
    };
    for (const auto& c : cases) {
        auto child = Spawn(c.args, tmp.Path() / "err");
        std::string out;
        while (auto line = child.ReadLine()) out += *line + "\n";
        EXPECT_EQ(child.Wait(), c.code) << c.args[0];
        std::string where = c.code == 0 ? out : Read(tmp.Path() / "err");
        EXPECT_NE(where.find(c.text), std::string::npos) << c.args[0] << ": " << where;
    }
}

TEST_F(BackendProgramTest, PortZeroPrintsTheReadyLineAndEachStopSignalEndsCleanlyWithTheDataKept) {
    auto data = tmp.Path() / "data";
    int round = 0;
    for (int sig : {SIGTERM, SIGINT}) {
        ++round;
        auto child = Spawn({"--port", "0", "--data-dir", data.string(), "--quiet"}, tmp.Path() / "err");
        std::string ready = child.ReadLine().value_or("");
        ASSERT_EQ(ready.rfind("ready http://127.0.0.1:", 0), 0u) << ready << Read(tmp.Path() / "err");
        int port = std::stoi(ready.substr(ready.rfind(':') + 1));
        httplib::Client client("127.0.0.1", port);
        auto params = framework::JObject::Parse(R"({"logs":[{"type":"open","sid":"s)" +
                                                std::to_string(round) + R"(","time":1}],"time":1})");
        auto res = client.Post("/api/report/upload", {{"Content-Encoding", "deflate"}},
                               backend::Envelope::EncodeRequest(params), "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        auto status = client.Get("/status.json");
        ASSERT_TRUE(status);
        // The first round's entry is still there in the second.
        EXPECT_NE(status->body.find("\"entries\":" + std::to_string(round)), std::string::npos)
            << status->body;
        kill(child.pid, sig);
        EXPECT_EQ(child.Wait(), 0) << Read(tmp.Path() / "err");
    }
    EXPECT_TRUE(fs::exists(data / "backend.sqlite"));
    EXPECT_TRUE(fs::exists(data / "settings.json"));
}

TEST_F(BackendProgramTest, PortInUseAndBadSettingsFailToStart) {
    httplib::Server holder;
    int port = holder.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    auto child = Spawn({"--port", std::to_string(port), "--data-dir", (tmp.Path() / "a").string()},
                       tmp.Path() / "err");
    EXPECT_EQ(child.Wait(), 1);
    EXPECT_NE(Read(tmp.Path() / "err").find("cannot listen on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << Read(tmp.Path() / "err");

    testsupport::WriteFile(tmp.Path() / "b" / "settings.json", "{\"hbTime\": -5}");
    child = Spawn({"--port", "0", "--data-dir", (tmp.Path() / "b").string()}, tmp.Path() / "err");
    EXPECT_EQ(child.Wait(), 1);
    EXPECT_NE(Read(tmp.Path() / "err").find("\"hbTime\" is a whole number"), std::string::npos)
        << Read(tmp.Path() / "err");
}

}  // namespace
}  // namespace backendtest
