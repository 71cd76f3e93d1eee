#include "client/native/DeviceIdStore.h"

#include "client/Defines.h"
#include "framework/security/PlayerPrefsAES.h"

namespace client {

std::string DeviceIdStore::Read() {
    return framework::PlayerPrefsAES::GetString(Defines::SettingUDID, "");
}

void DeviceIdStore::Write(const std::string& id) {
    framework::PlayerPrefsAES::SetString(Defines::SettingUDID, id);
}

}  // namespace client
