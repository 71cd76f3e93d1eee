#include "client/native/DeviceIdStore.h"

#include "client/Defines.h"

#if __has_include("framework/security/PlayerPrefsAES.h")
#include "framework/security/PlayerPrefsAES.h"
#define HM_HAVE_PREFS_AES 1
#endif

namespace client {

#ifdef HM_HAVE_PREFS_AES
std::string DeviceIdStore::Read() { return framework::PlayerPrefsAES::GetString(Defines::SettingUDID, ""); }
void DeviceIdStore::Write(const std::string& id) { framework::PlayerPrefsAES::SetString(Defines::SettingUDID, id); }
#else
namespace {
std::string& Held() {
    static std::string id;
    return id;
}
}  // namespace
std::string DeviceIdStore::Read() { return Held(); }
void DeviceIdStore::Write(const std::string& id) { Held() = id; }
#endif

}  // namespace client
