#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The game's typed progress store over the engine's preference store, with three optional
// protection modes (hashed keys, XOR-scrambled values, AES-encrypted values). The game runs with
// all modes off, so stored data is the plain form: ints and bools as engine integers (1/0), texts as
// engine texts, 64-bit ints and floats as their decimal/general texts, doubles in round-trip text.
// Static state, main thread only; Reset restores a fresh process state.
//
// A stored value that does not parse as the requested number reads as the default with an error
// line; a value the engine refuses is dropped with the error line "Could not store preference value".
class CPlayerPrefs {
public:
    // The salt mixed into XOR operands and passwords when nothing set another (setSalt).
    static constexpr std::int32_t DefaultSalt = 0x2F1B;
    // The 13-byte key-derivation salt of the encryption mode when nothing set another.
    static constexpr const char* DefaultKeySalt = "HangarMerge13";

    static void SetInt(std::string_view key, std::int32_t val);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    static std::int32_t GetInt(std::string_view key) { return GetInt(key, 0); }

    static void SetLong(std::string_view key, std::int64_t val);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    static std::int64_t GetLong(std::string_view key) { return GetLong(key, 0); }

    static void SetString(std::string_view key, std::string_view val);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static std::string GetString(std::string_view key) { return GetString(key, ""); }

    static void SetFloat(std::string_view key, float val);
    static float GetFloat(std::string_view key, float defaultValue);
    static float GetFloat(std::string_view key) { return GetFloat(key, 0.0f); }

    // 1 for true, 0 for false; reads true only for a present 1.
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue);

    // Round-trip text under the key itself in the plain engine store, whatever the modes.
    static void SetDouble(std::string_view key, double value);
    static double GetDouble(std::string_view key, double defaultValue);
    static double GetDouble(std::string_view key) { return GetDouble(key, 0.0); }

    // The round-trip ("R") text of a double, and its parse (0 with an error line when it fails).
    static std::string DoubleToString(double target);
    static double StringToDouble(std::string_view target);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the engine store to disk.
    static void Save();

    static void useRijndael(bool use);
    static void useXor(bool use);
    // Hashed stored keys; nothing in the game switches it on.
    static void useHashKey(bool use);
    // Changes the salt; cached XOR operands and ciphers made with the old salt are dropped.
    static void setSalt(std::int32_t s);
    // The setting behind the encryption mode's key derivation (13 bytes by default).
    static void setKeySalt(std::string_view salt);
    // Lower-case hexadecimal MD5 of the text's UTF-8 bytes.
    static std::string hashSum(std::string_view strToEncrypt);

    // Modes off, default salts, caches empty.
    static void Reset();
};

}  // namespace game
