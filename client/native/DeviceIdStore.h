#pragma once
#include <string>

namespace client {

// Where the device id is kept between runs: "UDID" in the AES-protected preference store.
class DeviceIdStore {
public:
    // The stored id, or "" when none is stored.
    static std::string Read();
    // Stores id under "UDID".
    static void Write(const std::string& id);
};

}  // namespace client
