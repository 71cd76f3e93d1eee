#include "game/hangar/CPlayerPrefs.h"

#include <optional>
#include <unordered_map>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Utf16.h"

namespace game {

using engine::NumberFormat;
using engine::PlayerPrefs;

namespace {

struct Cipher {
    std::string key;  // 32 bytes
    std::string iv;   // 16 bytes
};

// The maps only cache results that can be recomputed: keyHashs is looked up by the caller's key,
// xorOperands by the stored key, and ciphers by the derived password.
struct State {
    std::unordered_map<std::string, std::string> keyHashs;
    std::unordered_map<std::string, std::uint32_t> xorOperands;
    std::unordered_map<std::string, Cipher> ciphers;
    std::int32_t salt = CPlayerPrefs::DefaultSalt;
    std::string keySalt = CPlayerPrefs::DefaultKeySalt;
    bool useRijndael = false;
    bool useHashKey = false;
    bool useXor = false;
};

State& S() {
    static State s;
    return s;
}

const char* kStoreFailed = "Could not store preference value";

// Gives the name used in the engine store, which also feeds the XOR operand and the cipher
// password. Switching key hashing therefore changes how a value is scrambled as well as where it
// is stored.
std::string StoredKey(std::string_view key) {
    State& s = S();
    if (!s.useHashKey) return std::string(key);
    auto it = s.keyHashs.find(std::string(key));
    if (it != s.keyHashs.end()) return it->second;
    std::string hashed = CPlayerPrefs::hashSum(key);
    s.keyHashs.emplace(std::string(key), hashed);
    return hashed;
}

// Adds the key's UTF-16 units to the salt, wrapping at 32 bits. With the default salt 12059, the
// stored key "ab" gives 12059 + 97 + 98 = 12254.
std::uint32_t XorOperand(const std::string& storedKey) {
    State& s = S();
    auto it = s.xorOperands.find(storedKey);
    if (it != s.xorOperands.end()) return it->second;
    std::uint32_t x = static_cast<std::uint32_t>(s.salt);
    for (char16_t unit : engine::Utf16::FromUtf8(storedKey)) x += unit;
    s.xorOperands.emplace(storedKey, x);
    return x;
}

std::uint32_t Scramble(std::uint32_t v, std::uint32_t x) {
    return ((x & (x << 1)) + v) ^ x;
}
std::uint32_t Unscramble(std::uint32_t r, std::uint32_t x) {
    return (x ^ r) - (x & (x << 1));
}

// Derives 48 bytes from a hash of the stored key and salt, and splits them into a 32-byte key and
// a 16-byte IV. The 1000-round derivation runs once per password. The returned reference survives
// later insertions but not setSalt, setKeySalt or Reset, which empty the map.
const Cipher& CipherFor(const std::string& storedKey) {
    State& s = S();
    std::string password = CPlayerPrefs::hashSum(storedKey + std::to_string(s.salt));
    auto it = s.ciphers.find(password);
    if (it != s.ciphers.end()) return it->second;
    std::string derived = engine::Crypto::Pbkdf2HmacSha1(password, s.keySalt, 1000, 48);
    derived.resize(48, '\0');
    return s.ciphers.emplace(password, Cipher{derived.substr(0, 32), derived.substr(32, 16)}).first->second;
}

// Lays each unit out low byte first, the order Decrypt expects, then encrypts and encodes as
// Base64 so that the result can be stored as text.
std::string Encrypt(const std::string& storedKey, std::u16string_view units) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    const Cipher& c = CipherFor(storedKey);
    auto out = engine::Crypto::AesCbcEncrypt(bytes, c.key, c.iv, engine::CipherPadding::PKCS7);
    return out ? engine::Base64::Encode(*out) : std::string();
}

// Returns nothing when the Base64, the decryption or the even byte count fails, so callers can
// tell unreadable data from an empty text.
std::optional<std::u16string> Decrypt(const std::string& storedKey, std::string_view text) {
    auto raw = engine::Base64::Decode(text);
    if (!raw) return std::nullopt;
    const Cipher& c = CipherFor(storedKey);
    auto bytes = engine::Crypto::AesCbcDecrypt(*raw, c.key, c.iv, engine::CipherPadding::PKCS7);
    if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(bytes->size() / 2);
    for (size_t i = 0; i < bytes->size(); i += 2) {
        // The unsigned casts matter: where char is signed, a byte of 0x80 or more would
        // sign-extend and overwrite the other half of the unit.
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>((*bytes)[i]) |
                                              (static_cast<unsigned char>((*bytes)[i + 1]) << 8)));
    }
    return units;
}

void BadValue(std::string_view key, const char* what) {
    engine::Log::Error("CPlayerPrefs: stored value of \"" + std::string(key) + "\" is not " + what +
                       "; using the default");
}

}  // namespace

void CPlayerPrefs::SetInt(std::string_view key, std::int32_t val) {
    State& s = S();
    const std::string sk = StoredKey(key);
    std::uint32_t v = static_cast<std::uint32_t>(val);
    if (s.useXor) v = Scramble(v, XorOperand(sk));
    bool ok;
    if (s.useRijndael) {
        ok = PlayerPrefs::SetString(
            sk, Encrypt(sk, engine::Utf16::FromUtf8(std::to_string(static_cast<std::int32_t>(v)))));
    } else {
        ok = PlayerPrefs::SetInt(sk, static_cast<std::int32_t>(v));
    }
    if (!ok) engine::Log::Error(kStoreFailed);
}

std::int32_t CPlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    State& s = S();
    const std::string sk = StoredKey(key);
    if (!PlayerPrefs::HasKey(sk)) return defaultValue;
    std::uint32_t r;
    if (s.useRijndael) {
        auto units = Decrypt(sk, PlayerPrefs::GetString(sk, ""));
        std::int32_t parsed = 0;
        if (!units || !NumberFormat::TryParseInt32(engine::Utf16::ToUtf8(*units), parsed)) {
            BadValue(key, "an encrypted integer");
            return defaultValue;
        }
        r = static_cast<std::uint32_t>(parsed);
    } else {
        std::optional<std::int32_t> stored = PlayerPrefs::TryGetInt(sk);
        if (!stored) return defaultValue;  // another kind: the engine wrote the error line
        r = static_cast<std::uint32_t>(*stored);
    }
    if (s.useXor) r = Unscramble(r, XorOperand(sk));
    return static_cast<std::int32_t>(r);
}

void CPlayerPrefs::SetString(std::string_view key, std::string_view val) {
    State& s = S();
    const std::string sk = StoredKey(key);
    std::string stored;
    if (!s.useRijndael && !s.useXor) {
        stored = std::string(val);  // plain: byte for byte
    } else {
        std::u16string units = engine::Utf16::FromUtf8(val);
        if (s.useXor) {
            std::uint32_t x = XorOperand(sk);
            // Sixteen bits are enough, since carries in the addition and shift only move upwards:
            // the low half of the result depends only on the low halves of the inputs.
            for (auto& c : units) c = static_cast<char16_t>(Scramble(c, x) & 0xFFFF);
        }
        stored = s.useRijndael ? Encrypt(sk, units) : engine::Utf16::ToUtf8(units);
    }
    if (!PlayerPrefs::SetString(sk, stored)) engine::Log::Error(kStoreFailed);
}

std::string CPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    State& s = S();
    const std::string sk = StoredKey(key);
    if (!PlayerPrefs::HasKey(sk)) return std::string(defaultValue);
    std::string stored = PlayerPrefs::GetString(sk, "");
    if (!s.useRijndael && !s.useXor) return stored;
    std::u16string units;
    if (s.useRijndael) {
        auto decrypted = Decrypt(sk, stored);
        if (!decrypted) {
            BadValue(key, "encrypted text");
            return std::string(defaultValue);
        }
        units = std::move(*decrypted);
    } else {
        units = engine::Utf16::FromUtf8(stored);
    }
    if (s.useXor) {
        std::uint32_t x = XorOperand(sk);
        // The mask also absorbs a borrow. With x = 6, c = 6 gives 0 - 4, kept as 0xFFFC;
        // scrambling 0xFFFC gives 0x10000 ^ 6, whose low half is 6 again.
        for (auto& c : units) c = static_cast<char16_t>(Unscramble(c, x) & 0xFFFF);
    }
    return engine::Utf16::ToUtf8(units);
}

void CPlayerPrefs::SetLong(std::string_view key, std::int64_t val) {
    SetString(key, std::to_string(val));
}

std::int64_t CPlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    // An absent key yields the default's own text, which then parses back to the default, so no
    // separate presence check is needed.
    std::string text = GetString(key, std::to_string(defaultValue));
    std::int64_t v = 0;
    if (!NumberFormat::TryParseInt64(text, v)) {
        BadValue(key, "a 64-bit integer");
        return defaultValue;
    }
    return v;
}

void CPlayerPrefs::SetFloat(std::string_view key, float val) {
    SetString(key, NumberFormat::General(val));
}

float CPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::string text = GetString(key, NumberFormat::General(defaultValue));
    float v = 0;
    if (!NumberFormat::TryParseFloat(text, v)) {
        BadValue(key, "a float");
        return defaultValue;
    }
    return v;
}

void CPlayerPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool CPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    // Checked first because GetInt(key) returns 0 for an absent key, which would turn a default of
    // true into false.
    if (!HasKey(key)) return defaultValue;
    return GetInt(key) == 1;
}

void CPlayerPrefs::SetDouble(std::string_view key, double value) {
    if (!PlayerPrefs::SetString(key, DoubleToString(value))) engine::Log::Error(kStoreFailed);
}

double CPlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    std::string text = PlayerPrefs::GetString(key, DoubleToString(defaultValue));
    double v = 0;
    if (!NumberFormat::TryParseDouble(text, v)) {
        BadValue(key, "a double");
        return defaultValue;
    }
    return v;
}

std::string CPlayerPrefs::DoubleToString(double target) {
    return NumberFormat::RoundTrip(target);
}

double CPlayerPrefs::StringToDouble(std::string_view target) {
    double v = 0;
    if (!NumberFormat::TryParseDouble(target, v)) {
        engine::Log::Error("CPlayerPrefs: \"" + std::string(target) + "\" is not a double");
        return 0.0;
    }
    return v;
}

bool CPlayerPrefs::HasKey(std::string_view key) {
    return PlayerPrefs::HasKey(StoredKey(key));
}
void CPlayerPrefs::DeleteKey(std::string_view key) {
    PlayerPrefs::DeleteKey(StoredKey(key));
}
void CPlayerPrefs::DeleteAll() {
    PlayerPrefs::DeleteAll();
}

void CPlayerPrefs::Save() {
    if (!PlayerPrefs::Save()) engine::Log::Error("CPlayerPrefs: saving the preference store failed");
}

void CPlayerPrefs::useRijndael(bool use) {
    S().useRijndael = use;
}
void CPlayerPrefs::useXor(bool use) {
    S().useXor = use;
}
void CPlayerPrefs::useHashKey(bool use) {
    S().useHashKey = use;
}

// Hashed keys stay cached because hashSum works on the key alone, without the salt.
void CPlayerPrefs::setSalt(std::int32_t s) {
    State& st = S();
    st.salt = s;
    st.xorOperands.clear();
    st.ciphers.clear();
}

// Only the cipher derivation uses this salt, so the XOR operands remain valid.
void CPlayerPrefs::setKeySalt(std::string_view salt) {
    S().keySalt = std::string(salt);
    S().ciphers.clear();
}

std::string CPlayerPrefs::hashSum(std::string_view strToEncrypt) {
    return engine::Crypto::Md5Hex(strToEncrypt);
}

void CPlayerPrefs::Reset() {
    S() = State();
}

namespace {
const engine::ProcessState::Registration g_processReset("game::CPlayerPrefs", &CPlayerPrefs::Reset);
}

}  // namespace game
