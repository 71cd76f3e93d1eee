// libFuzzer target for protected store values as read back from disk. The first byte picks the
// store and the form: bit 0 the AES-protected framework store or the game's progress store (with
// its XOR and AES modes on), bit 1 the rest as the raw stored text or as the value written through
// the store's own setter. Every getter must give a value or its default; the framework store must
// read back what it wrote less trailing zero bytes (an empty value stores nothing).
#include <cstdint>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/security/AESKey.h"
#include "framework/security/PlayerPrefsAES.h"
#include "game/hangar/CPlayerPrefs.h"
#include "tools/fuzz/FuzzSupport.h"

using framework::PlayerPrefsAES;
using game::CPlayerPrefs;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    if (!framework::AESKey::Current()) fuzz::Fail();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool gameStore = (data[0] & 1) != 0;
    const bool raw = (data[0] & 2) != 0;
    const std::string value(fuzz::Text(data + 1, size - 1));
    engine::PlayerPrefs::DeleteAll();
    if (!gameStore) {
        if (raw) {
            engine::PlayerPrefs::SetString(PlayerPrefsAES::StoredKey("k"), value);
        } else {
            PlayerPrefsAES::SetString("k", value);
            size_t end = value.find_last_not_of('\0');
            std::string expected = end == std::string::npos ? std::string() : value.substr(0, end + 1);
            if (value.empty()) expected = "\x01opt";  // nothing stored
            if (PlayerPrefsAES::GetString("k", "\x01opt") != expected) fuzz::Fail();
        }
        (void)PlayerPrefsAES::GetString("k", "");
        (void)PlayerPrefsAES::GetInt("k", 0);
        (void)PlayerPrefsAES::GetLong("k", 0);
        (void)PlayerPrefsAES::GetFloat("k", 0);
        (void)PlayerPrefsAES::GetDouble("k", 0);
        (void)PlayerPrefsAES::GetBool("k", false);
    } else {
        CPlayerPrefs::Reset();
        CPlayerPrefs::useRijndael(true);
        CPlayerPrefs::useXor(true);
        if (raw)
            engine::PlayerPrefs::SetString("k", value);
        else
            CPlayerPrefs::SetString("k", value);
        (void)CPlayerPrefs::GetString("k", "");
        (void)CPlayerPrefs::GetInt("k", 0);
        (void)CPlayerPrefs::GetLong("k", 0);
        (void)CPlayerPrefs::GetFloat("k", 0);
        (void)CPlayerPrefs::GetDouble("k", 0);
        (void)CPlayerPrefs::GetBool("k", false);
        CPlayerPrefs::Reset();
    }
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
