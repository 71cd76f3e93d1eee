#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// The base addresses of the web services beyond the device: the back-end centre (analytics,
// orders, the update check), the account service, the house-ads service and the patch server.
// Each is a normalised http/https base ("https://host[:port][/path]", no trailing slash) or empty
// when that service is not configured. With all four empty the game is a build without a back
// end: nothing is sent and nothing complains.
struct ServiceBases {
    // The settings file in the data directory.
    static constexpr const char* FILE_NAME = "settings.json";
    // Longest base address accepted.
    static constexpr std::size_t MAX_URL = 2048;

    std::string center;
    std::string account;
    std::string houseAds;
    std::string patch;
    // Hot update is on ("hotUpdate": true in the settings file; off by default).
    bool hotUpdate = false;
    // TV mode is on ("tvMode": true in the settings file; off by default): the client configuration's
    // TVMode is set at start, whatever the packaged configuration says.
    bool tvMode = false;

    bool Any() const { return !center.empty() || !account.empty() || !houseAds.empty() || !patch.empty(); }
    // The same base for all four services.
    static ServiceBases All(const std::string& base);
    bool operator==(const ServiceBases&) const = default;

    // The normalised form of an http or https base address: scheme and host in lower case, an
    // optional port of 1..65535, an optional path without query, fragment, spaces or control
    // characters, trailing slashes removed. None with a one-line reason for anything else.
    static std::optional<std::string> ParseBaseUrl(std::string_view text, std::string& reason);

    // Reads settings JSON text: {"backend": base for every service, "center", "account",
    // "houseAds", "patch": a base for that service alone, "hotUpdate": true to turn hot update on, "tvMode":
    // true to turn TV mode on}; a member that is absent or null leaves its service to "backend". Text that is
    // not a JSON object gives no addresses; an address that is not a string or not an http/https base is left
    // out. Each problem adds one line to errors.
    static ServiceBases FromText(std::string_view text, std::vector<std::string>& errors);
    // FromText on a file; a missing file gives no addresses and no error, one that cannot be read
    // gives no addresses and one error. Lines in errors start with the file's path.
    static ServiceBases FromFile(const std::filesystem::path& file, std::vector<std::string>& errors);

    // The addresses this process runs with; set once at start by the application. Installing
    // points the network reachability check at the centre and gives the client configuration its
    // update-check address there.
    static void Install(const ServiceBases& bases);
    static const ServiceBases& Current();
    // Back to none.
    static void Reset();
};

}  // namespace client
