// libFuzzer target for the key records: the input as the "AESKey" record (read through the
// record loader) and as the patched "DESKey" resource. A record that gives a key of usable sizes
// must encrypt and decrypt a stored value back to itself.
#include <cstdint>
#include <string>

#include "client/ClientConfig.h"
#include "engine/crypto/Crypto.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/security/AESKey.h"
#include "framework/security/PlayerPrefsAES.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string record(fuzz::Text(data, size));
    framework::AESKey::Reset();
    framework::AESKey::SetLoader([&record](std::string_view) { return std::optional<std::string>(record); });
    if (std::optional<framework::AESKey> aes = framework::AESKey::Current()) {
        const size_t k = aes->key.size();
        if ((k == 16 || k == 24 || k == 32) && aes->iv.size() == 16) {
            engine::PlayerPrefs::DeleteAll();
            framework::PlayerPrefsAES::SetString("probe", "value 42");
            if (framework::PlayerPrefsAES::GetString("probe", "") != "value 42") fuzz::Fail();
            if (framework::PlayerPrefsAES::GetInt("probe", -7) != -7) fuzz::Fail();
        } else {
            (void)engine::Crypto::AesCbcEncrypt("x", aes->key, aes->iv, engine::CipherPadding::Zeros);
        }
    }
    framework::AESKey::Reset();

    const std::filesystem::path dir = fuzz::ScratchDir();
    fuzz::WriteFile(dir / "DESKey.json", record);
    engine::ResourceLoader::Reset();
    engine::ResourceLoader::SetPatchDir(dir.string());
    client::ClientConfig::ResetStatics();
    client::ClientConfig::DESKey des = client::ClientConfig::CurrentDESKey();
    (void)client::ClientConfig::Decode("AAAAAAAAAAA=", des);
    engine::ResourceLoader::Reset();
    engine::PlayerPrefs::DeleteAll();
    return 0;
}
