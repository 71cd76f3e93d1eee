#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace framework {

// Typed key/value store over the engine's preference store where neither keys nor values are
// readable on disk: the stored key is the lower-case MD5 hex of the key's UTF-8 bytes, the stored
// value the Base64 of the value's text, AES-CBC encrypted with zero padding under the AESKey key
// and IV. Text forms: texts as they are, integers in decimal, floats and doubles in their general
// text, booleans "True"/"False". Static, main thread only; it never flushes by itself.
//
// Without an AESKey, setters store nothing and getters give their default, each with an error line.
// A stored value that is not Base64 or not whole blocks also reads as the default with an error line.
class PlayerPrefsAES {
public:
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetLong(std::string_view key, std::int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetBool(std::string_view key, bool value);

    // The decrypted text without trailing zero bytes, or opt when absent or empty.
    static std::string GetString(std::string_view key, std::string_view opt);
    // The text parsed leniently (blanks around, booleans in any letter case); opt when absent or
    // when it does not parse.
    static std::int32_t GetInt(std::string_view key, std::int32_t opt);
    static std::int64_t GetLong(std::string_view key, std::int64_t opt);
    static float GetFloat(std::string_view key, float opt);
    static double GetDouble(std::string_view key, double opt);
    static bool GetBool(std::string_view key, bool opt);

    // The engine store key a key is kept under.
    static std::string StoredKey(std::string_view key);
};

}  // namespace framework
