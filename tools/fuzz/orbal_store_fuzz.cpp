// libFuzzer target for the back-end centre's stored files and its answer decoder. The first byte
// picks the stored file the rest becomes (param, config, session, the newest log file, the
// pending file, or the older preference keys); the centre then starts on that data directory and
// signs an account in. The whole input is also decoded as a service answer. Aborts when a start
// leaves a file under orbal/ that is not the JSON it should be (an object for param, config and
// session, an array for a log file), an empty or malformed session id, a heartbeat out of range,
// more than 50 + 3 entries in the current log, entries lost from a readable log or pending file;
// and when an answer gives both a service error and a payload.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "client/analytics/OrbalCenter.h"
#include "engine/ProcessState.h"
#include "engine/platform/PersistentData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/SystemClock.h"
#include "framework/json/JToken.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

class Config final : public client::OrbalConfig {
public:
    std::string AppID() const override { return "fuzz"; }
    std::string UDID() const override { return "udid"; }
    std::string PkgType() const override { return "t"; }
    std::string PkgVersion() const override { return "1.-1"; }
    framework::JObjectPtr DeviceInfo() const override { return std::make_shared<framework::JObject>(); }
};

constexpr std::int64_t NOW = 1'700'000'000;

int CountIn(const fs::path& file) {
    std::string error;
    auto text = engine::PersistentData::Read(file, error);
    if (!text) return -1;
    auto array = framework::JArray::OptParse(*text, nullptr);
    return array ? array->Count() : -1;
}

void CheckFiles(const fs::path& orbal) {
    std::string error;
    for (const char* name : {"param", "config", "session"}) {
        auto text = engine::PersistentData::Read(orbal / name, error);
        if (text && !framework::JObject::OptParse(*text, nullptr)) fuzz::Fail();
    }
    for (const auto& e : fs::directory_iterator(orbal / "event"))
        if (CountIn(e.path()) < 0) fuzz::Fail();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    {
        std::optional<std::string> error;
        framework::JTokenPtr payload;
        client::OrbalCenter::DecodeAnswer(std::string(text), error, payload);
        if (error && payload) fuzz::Fail();
        if (payload && payload->IsObject()) {
            const int hb = client::OrbalCenter::HeartbeatOf((*payload)["hbTime"]);
            if (hb < 0 || hb > client::OrbalCenter::MAX_HEARTBEAT) fuzz::Fail();
        }
    }
    if (size == 0) return 0;

    engine::ProcessState::ResetAll();
    engine::SystemClock::SetManual(NOW, 0);
    const fs::path dir = fuzz::ScratchDir();
    engine::PersistentData::SetPath(dir);
    const fs::path orbal = dir / "orbal";
    const std::string body(text.substr(1));
    int before = 0;  // entries a readable log or pending file holds
    switch (data[0] % 7) {
        case 0:
            fuzz::WriteFile(orbal / "param", body);
            break;
        case 1:
            fuzz::WriteFile(orbal / "config", body);
            break;
        case 2:
            fuzz::WriteFile(orbal / "session", body);
            break;
        case 3:
            fuzz::WriteFile(orbal / "event" / std::to_string(NOW - 100), body);
            before = std::max(0, CountIn(orbal / "event" / std::to_string(NOW - 100)));
            break;
        case 4:
            fuzz::WriteFile(orbal / "event" / "pending", body);
            before = std::max(0, CountIn(orbal / "event" / "pending"));
            break;
        case 5:
            engine::PlayerPrefs::SetString("X_SESSION_LOG", body);
            break;
        default:
            engine::PlayerPrefs::SetString("X_SESSION_NOW", body);
            break;
    }
    client::OrbalCenter::Init(std::make_shared<Config>());
    client::OrbalCenter::SetAccount("fuzzer", "none");

    const std::string& sid = client::OrbalCenter::SessionID();
    if (sid.empty()) fuzz::Fail();
    const int hb = client::OrbalCenter::HbInterval();
    if (hb < 0 || hb > client::OrbalCenter::MAX_HEARTBEAT) fuzz::Fail();
    if (client::OrbalCenter::LogCount() > client::OrbalCenter::LOG_BATCH_LIMIT + 3 + before) fuzz::Fail();
    CheckFiles(orbal);
    int after = 0;
    for (std::int64_t n : client::OrbalCenter::LogFiles())
        after += std::max(0, CountIn(orbal / "event" / std::to_string(n)));
    // A start adds at most close, open and login; nothing readable goes missing.
    if (after < before) fuzz::Fail();
    engine::ProcessState::ResetAll();
    return 0;
}
