#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace client {

// The receiver the bridge hands to the host with "setCallback". The host may call it from any
// thread; answers reach game code on the main loop.
class NativeCallback {
public:
    virtual ~NativeCallback() = default;
    // Answers the one-shot callback registered under id; content is a JSON object's text.
    virtual void onCallback(int id, const std::string& content) = 0;
    // Raises the host event evt; content is a JSON object's text.
    virtual void onEvent(const std::string& evt, const std::string& content) = 0;
    // The name of the host's callback interface this receiver implements.
    virtual const std::string& InterfaceName() const = 0;
};

// A value of the map passed with "reportEvent": a string, a 32-bit integer or a double.
using HostMapValue = std::variant<std::string, int32_t, double>;

// The key/value map passed with "reportEvent" (a hash map on the host side).
struct HostMap {
    // The initial capacity the map was made with: the number of parameters.
    size_t initialCapacity = 0;
    std::map<std::string, HostMapValue> entries;
};

// One argument of a host call, in the kinds the host understands.
using HostArg = std::variant<std::string, int32_t, int64_t, bool, std::vector<uint8_t>, HostMap,
                             std::shared_ptr<NativeCallback>>;
using HostArgs = std::vector<HostArg>;

// What a host call returns: nothing, a string or a bool.
using HostResult = std::variant<std::monostate, std::string, bool>;

// The host beside the game, as the bridge sees it. The host names its own methods at run time:
// the bridge asks for the method name of each operation id and calls methods by that name.
class NativeHost {
public:
    virtual ~NativeHost() = default;
    // The static "loadAll" of the activity class ("<package>.AppActivity"); false when it is missing.
    virtual bool LoadAll(std::string_view activityClass) = 0;
    // The static "getV": 2 gives the bridge class name, 3 the callback interface name; "" unknown.
    virtual std::string GetV(int which) = 0;
    // The bridge class's static "getFunc": the host's method name for an operation id; "" none.
    virtual std::string GetFunc(int operationId) = 0;
    // Calls the bridge class's static method that returns the bridge instance; false when none.
    virtual bool FetchInstance(std::string_view method) = 0;
    // Calls an instance method by the host's name with the arguments in order.
    virtual HostResult Call(std::string_view method, const HostArgs& args) = 0;
};

}  // namespace client
