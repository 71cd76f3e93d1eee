#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "client/BaseModule.h"
#include "engine/decimal/decimal.h"

namespace client {

// A game event's parameter value: texts and numbers are reported as they are, anything else
// (a flag) as its text.
using StatValue =
    std::variant<std::string, bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
                 std::uint32_t, std::int64_t, std::uint64_t, float, double, engine::decimal>;
using StatParams = std::map<std::string, StatValue>;

// Analytics and the back-end centre (Client::Ins()->Analytcs): starts the centre with the app's
// identity and signs in the device's account; forwards game events to the host.
class AnalytcsModule : public BaseModule {
public:
    // Asks the host for tracking (answer unused), starts the centre, sets the account (device id,
    // "none"), gives the purchase module the centre's order requests when a centre address is
    // set, then calls cb at once.
    void Init(InitCallback cb) override;
    // Reports the event to the host's analytics with a copy of param (none when absent); label
    // is not used.
    void Event(const std::string& id, const std::optional<std::string>& label,
               const std::optional<StatParams>& param);
    // The centre's account.
    void SetAccount(const std::string& id, const std::string& name);
    void SetValid();

    // The patch version code reported in the package version (VersionCode + "." + code): the set
    // source's, else the live hot-update manager's, else -1 (no patch).
    static void SetPatchVersionSource(std::function<int()> source);
    static int PatchVersionCode();
    static void ResetStatics();
};

}  // namespace client
