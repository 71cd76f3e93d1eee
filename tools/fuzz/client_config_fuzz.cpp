// libFuzzer target for the packaged client configuration. The first byte picks the form: even, the
// rest is the packed resource as stored (Base64 of DES-CBC); odd, the rest is the plain text, packed
// here with the packaged key so the JSON and the typed settings behind the cipher are reached too.
// Either way ClientConfig::Load reads it as the patched "ClientConfig" resource, and the decoded
// object also goes through the native layer and Update.
#include <cstdint>
#include <string>

#include "client/ClientConfig.h"
#include "engine/crypto/Crypto.h"
#include "engine/resources/ResourceLoader.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {
client::ClientConfig::DESKey g_key;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    g_key = client::ClientConfig::CurrentDESKey();
    if (g_key.key.size() != 8 || g_key.iv.size() != 8) fuzz::Fail();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool plain = (data[0] & 1) != 0;
    std::string_view rest = fuzz::Text(data + 1, size - 1);
    std::string packed(rest);
    if (plain) {
        std::optional<std::string> cipher = engine::Crypto::DesCbcEncrypt(rest, g_key.key, g_key.iv);
        if (!cipher) fuzz::Fail();
        packed = engine::Base64::Encode(*cipher);
        std::optional<std::string> back = client::ClientConfig::Decode(packed, g_key);
        if (!rest.empty() && (!back || *back != rest)) fuzz::Fail();
    }
    const std::filesystem::path dir = fuzz::ScratchDir();
    fuzz::WriteFile(dir / "ClientConfig.txt", packed);
    engine::ResourceLoader::Reset();
    engine::ResourceLoader::SetPatchDir(dir.string());
    client::ClientConfig::SetDESKey(g_key);
    std::unique_ptr<client::ClientConfig> config = client::ClientConfig::Load();
    if (!config) fuzz::Fail();
    if (std::optional<std::string> text = client::ClientConfig::Decode(packed, g_key)) {
        if (framework::JObjectPtr obj = framework::JObject::OptParse(*text, nullptr)) {
            config->UpdateNativeConfig(obj);
            config->UpdateServerConfig(obj);
            config->Update();
            (void)config->ToJson()->ToString();
        }
    }
    client::ClientConfig::ResetStatics();
    engine::ResourceLoader::Reset();
    return 0;
}
