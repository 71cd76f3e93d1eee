#include "framework/security/PlayerPrefsAES.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "framework/security/AESKey.h"

namespace framework {

using engine::NumberFormat;

namespace {

// Reads the raw text; nothing when absent or empty, or (with an error line) when undecodable.
std::optional<std::string> ReadText(std::string_view key) {
    std::string stored = engine::PlayerPrefs::GetString(PlayerPrefsAES::StoredKey(key), "");
    if (stored.empty()) return std::nullopt;
    // Asked for only after the empty check, so reading an absent value logs no missing-key line.
    auto aes = AESKey::Current();
    if (!aes) {
        engine::Log::Error("PlayerPrefsAES: no AESKey; \"" + std::string(key) + "\" cannot be read");
        return std::nullopt;
    }
    auto cipher = engine::Base64::Decode(stored);
    if (!cipher) {
        engine::Log::Error("PlayerPrefsAES: value of \"" + std::string(key) + "\" is not Base64");
        return std::nullopt;
    }
    auto plain = engine::Crypto::AesCbcDecrypt(*cipher, aes->key, aes->iv, engine::CipherPadding::Zeros);
    if (!plain) {
        engine::Log::Error("PlayerPrefsAES: value of \"" + std::string(key) + "\" cannot be decrypted");
        return std::nullopt;
    }
    // Strips the zero padding. For "42" followed by 14 zero bytes, end is 1 and the text is cut to
    // 2 bytes. A block of nothing but zeros gives npos and becomes an empty text, which still
    // counts as present. Zero bytes that ended the original text are lost as well.
    size_t end = plain->find_last_not_of('\0');
    plain->resize(end == std::string::npos ? 0 : end + 1);
    return plain;
}

template <typename T, typename Parse>
T ReadParsed(std::string_view key, T opt, Parse parse) {
    auto text = ReadText(key);
    if (!text) return opt;
    T value{};
    if (!parse(*text, value)) {
        engine::Log::Error("PlayerPrefsAES: value of \"" + std::string(key) +
                           "\" does not parse as the asked type");
        return opt;
    }
    return value;
}

}  // namespace

std::string PlayerPrefsAES::StoredKey(std::string_view key) {
    return engine::Crypto::Md5Hex(key);
}

void PlayerPrefsAES::SetString(std::string_view key, std::string_view value) {
    auto aes = AESKey::Current();
    if (!aes) {
        engine::Log::Error("PlayerPrefsAES: no AESKey; \"" + std::string(key) + "\" was not stored");
        return;
    }
    auto cipher = engine::Crypto::AesCbcEncrypt(value, aes->key, aes->iv, engine::CipherPadding::Zeros);
    // Nothing is written on failure, so an earlier value under the key stays as it was.
    if (!cipher) {
        engine::Log::Error("PlayerPrefsAES: the AESKey key or IV has an unusable length");
        return;
    }
    engine::PlayerPrefs::SetString(StoredKey(key), engine::Base64::Encode(*cipher));
}

void PlayerPrefsAES::SetInt(std::string_view key, std::int32_t value) {
    SetString(key, std::to_string(value));
}
void PlayerPrefsAES::SetLong(std::string_view key, std::int64_t value) {
    SetString(key, std::to_string(value));
}
void PlayerPrefsAES::SetFloat(std::string_view key, float value) {
    SetString(key, NumberFormat::General(value));
}
void PlayerPrefsAES::SetDouble(std::string_view key, double value) {
    SetString(key, NumberFormat::General(value));
}
void PlayerPrefsAES::SetBool(std::string_view key, bool value) {
    SetString(key, value ? "True" : "False");
}

std::string PlayerPrefsAES::GetString(std::string_view key, std::string_view opt) {
    auto text = ReadText(key);
    return text ? *text : std::string(opt);
}

std::int32_t PlayerPrefsAES::GetInt(std::string_view key, std::int32_t opt) {
    return ReadParsed(key, opt,
                      [](std::string_view t, std::int32_t& v) { return NumberFormat::TryParseInt32(t, v); });
}
std::int64_t PlayerPrefsAES::GetLong(std::string_view key, std::int64_t opt) {
    return ReadParsed(key, opt,
                      [](std::string_view t, std::int64_t& v) { return NumberFormat::TryParseInt64(t, v); });
}
float PlayerPrefsAES::GetFloat(std::string_view key, float opt) {
    return ReadParsed(key, opt,
                      [](std::string_view t, float& v) { return NumberFormat::TryParseFloat(t, v); });
}
double PlayerPrefsAES::GetDouble(std::string_view key, double opt) {
    return ReadParsed(key, opt,
                      [](std::string_view t, double& v) { return NumberFormat::TryParseDouble(t, v); });
}
bool PlayerPrefsAES::GetBool(std::string_view key, bool opt) {
    return ReadParsed(key, opt, [](std::string_view t, bool& v) { return NumberFormat::TryParseBool(t, v); });
}

}  // namespace framework
