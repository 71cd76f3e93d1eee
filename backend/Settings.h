#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "backend/Faults.h"
#include "framework/json/JToken.h"

namespace backend {

// What the operator hands out, read from the settings file:
// {"hbTime": seconds, "config": {...}, "redPoint": bool, "products": [...], "passwordIterations": n,
// "tokenSeconds": seconds, "faults": {"/api/...": {fault}}}.
struct Settings {
    // The heartbeat interval answered to every upload (0: no heartbeat).
    int hbTime = 60;
    // The remote configuration answered to every upload (the client's server layer).
    framework::JObjectPtr config = std::make_shared<framework::JObject>();
    // The feedback red-dot state.
    bool redPoint = false;
    // The store's products ("Order.GetList"): order objects {"id", "name", "payload", "info",
    // "usPrice", "cnPrice", "order", "googlePlayID"}; null: the built-in catalogue.
    framework::JArrayPtr products;
    // PBKDF2-HMAC-SHA256 rounds for a new or changed account password (each account keeps the count
    // it was hashed with, so changing this never locks anyone out).
    int passwordIterations = 100000;
    static constexpr std::int64_t kMaxPasswordIterations = 10'000'000;
    // How long an account-service session token stays valid, in seconds.
    std::int64_t tokenSeconds = 7 * 86400;
    std::map<std::string, FaultRule> faults;

    // Parses the file's text; nothing (and the reason in error) when it is not a valid settings object.
    static std::optional<Settings> Parse(std::string_view text, std::string& error);
    // The text written as the settings file when there is none.
    static std::string DefaultText();
};

// The settings file, read again whenever it changes on disk (checked at most once a second), so the
// operator edits the configuration while clients run. A file that does not parse is logged and the
// last good settings stay in force. Thread-safe.
class SettingsFile {
public:
    // Reads the file, writing the default settings first when it does not exist. False (and the
    // reason) when it exists but is malformed or cannot be written.
    bool Load(const std::filesystem::path& file, std::string& error);
    // The current settings; first rereads the file when it changed and `now` (Unix seconds) is not
    // the second of the last check. Faults of a reread file go to `faults`.
    Settings Current(FaultTable& faults, std::int64_t now);
    const std::filesystem::path& Path() const { return _file; }

private:
    // Stamp of the file as last read: modification time and size.
    struct Stamp {
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    bool ReadLocked(std::string& error);

    std::mutex _mutex;
    std::filesystem::path _file;
    Settings _settings;
    Stamp _stamp;
    std::int64_t _checked = 0;
    bool _faultsPending = false;
};

}  // namespace backend
