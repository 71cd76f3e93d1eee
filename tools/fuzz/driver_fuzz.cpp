// libFuzzer target for the automation driver's command dispatcher: each input line is one command
// line for a running headless game. Every answer must be one line of strict JSON (RFC 8259: no
// NaN or Infinity, valid UTF-8) holding an object with a boolean "ok" and a text "cmd". Commands that write
// files ("screenshot") or would run more than MAX_FUZZ_FRAMES frames are skipped to keep runs fast and the
// file system untouched; the game is started again after "quit" and every RESTART_INPUTS inputs so state does
// not drift without end.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "framework/json/JToken.h"
#include "tests/support/StrictJson.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

constexpr double MAX_FUZZ_FRAMES = 120;
constexpr int RESTART_INPUTS = 2000;
constexpr int MAX_LINES = 16;

std::unique_ptr<app::Driver> g_driver;
std::filesystem::path g_dataDir;
int g_inputs = 0;

void StartDriver() {
    g_driver.reset();
    std::filesystem::remove_all(g_dataDir);
    std::filesystem::create_directories(g_dataDir);
    app::GameSettings settings;
    settings.dataDir = g_dataDir;
    g_driver = std::make_unique<app::Driver>(settings);
    if (!(*g_driver->Boot())["ok"]->OptBool(false)) fuzz::Fail();
}

// Commands the harness leaves out (see the file comment).
bool Skipped(std::string_view line) {
    framework::JTokenPtr c = framework::JToken::OptParse(line, nullptr);
    if (!c || !c->IsObject()) return false;
    std::string cmd = (*c)["cmd"]->OptString();
    if (cmd == "screenshot") return true;
    if (cmd != "advance") return false;
    double frames = (*c)["frames"]->OptDouble(-1);
    double seconds = (*c)["seconds"]->OptDouble(0);
    double fps = (*c)["fps"]->OptDouble(60);
    if (!(frames <= MAX_FUZZ_FRAMES)) return true;
    return frames < 0 && !(std::fabs(seconds * fps) <= MAX_FUZZ_FRAMES);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    g_dataDir = std::filesystem::temp_directory_path() / ("hm-fuzz-driver-" + std::to_string(::getpid()));
    StartDriver();
    // The game goes before the statics it uses (the preference store) are destroyed at exit.
    std::atexit([] { g_driver.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (g_driver->Finished() || ++g_inputs % RESTART_INPUTS == 0) StartDriver();
    std::string_view text = fuzz::Text(data, size);
    for (int n = 0; n < MAX_LINES && !text.empty() && !g_driver->Finished(); ++n) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (Skipped(line)) continue;
        std::string answer = g_driver->ExecuteLine(line);
        if (answer.empty()) continue;
        if (answer.find('\n') != std::string::npos || !testsupport::StrictJson::Valid(answer)) fuzz::Fail();
        framework::JTokenPtr parsed = framework::JToken::OptParse(answer, nullptr);
        if (!parsed || !parsed->IsObject() || !(*parsed)["ok"]->IsBool() || !(*parsed)["cmd"]->IsString())
            fuzz::Fail();
    }
    return 0;
}
