#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/json/JToken.h"
#include "framework/security/AESKey.h"
#include "framework/security/PlayerPrefsAES.h"
#include "tests/support/TempDir.h"

using engine::PlayerPrefs;
using framework::AESKey;
using framework::PlayerPrefsAES;

namespace {

class PlayerPrefsAESTest : public ::testing::Test {
protected:
    void SetUp() override {
        AESKey::Reset();
        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        AESKey::Reset();
    }
    static std::string Stored(std::string_view key) {
        return PlayerPrefs::GetString(engine::Crypto::Md5Hex(key), "");
    }
    testsupport::TempDir dir;
};

TEST_F(PlayerPrefsAESTest, PackagedRecordIsTheDefaultKey) {
    std::ifstream in(std::string(HM_SOURCE_DIR) + "/assets/AESKey.json");
    std::stringstream text;
    text << in.rdbuf();
    auto record = framework::JObject::Parse(text.str());
    ASSERT_TRUE(record);
    // The defaults in code and the record in assets must stay equal. Changing just one of them
    // would break this test.
    EXPECT_EQ(AESKey::DefaultKey(), (*record)["key"]->AsString());
    EXPECT_EQ(AESKey::DefaultIV(), (*record)["iv"]->AsString());
    // The IV has to be one AES block, which is 16 bytes.
    EXPECT_EQ(AESKey::DefaultIV().size(), 16u);
}

TEST_F(PlayerPrefsAESTest, DiskFormIsMd5KeyAndBase64OfZeroPaddedAes) {
    PlayerPrefsAES::SetString("UDID", "device-1");
    EXPECT_FALSE(PlayerPrefs::HasKey("UDID"));
    EXPECT_TRUE(PlayerPrefs::HasKey(engine::Crypto::Md5Hex("UDID")));
    auto cipher = engine::Base64::Decode(Stored("UDID"));
    ASSERT_TRUE(cipher);
    auto plain = engine::Crypto::AesCbcDecrypt(*cipher, AESKey::DefaultKey(), AESKey::DefaultIV(),
                                               engine::CipherPadding::Zeros);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, std::string("device-1") + std::string(8, '\0'));
    // Exactly 16 UTF-8 bytes make one block: 24 Base64 characters.
    PlayerPrefsAES::SetString("lang",
                              "\xE4\xB8\xAD\xE6\x96\x87"
                              "abcdefghij");
    EXPECT_EQ(Stored("lang").size(), 24u);
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", ""),
              "\xE4\xB8\xAD\xE6\x96\x87"
              "abcdefghij");
}

TEST_F(PlayerPrefsAESTest, TypedValuesRoundTripThroughText) {
    PlayerPrefsAES::SetBool("ZNPass_UserAgree", true);
    PlayerPrefsAES::SetInt("SignDayNum", -3);
    PlayerPrefsAES::SetLong("LastSignTime", 1700000000123LL);
    PlayerPrefsAES::SetFloat("f", 1.5f);
    PlayerPrefsAES::SetDouble("d", 0.25);
    // Closing and reopening makes the reads below depend on what was saved, not on values still
    // held in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    EXPECT_TRUE(PlayerPrefsAES::GetBool("ZNPass_UserAgree", false));
    // A bool is kept as the text "True" with a capital T, so it can also be read as a string.
    EXPECT_EQ(PlayerPrefsAES::GetString("ZNPass_UserAgree", ""), "True");
    EXPECT_EQ(PlayerPrefsAES::GetInt("SignDayNum", 0), -3);
    EXPECT_EQ(PlayerPrefsAES::GetLong("LastSignTime", 0), 1700000000123LL);
    EXPECT_EQ(PlayerPrefsAES::GetFloat("f", 0), 1.5f);
    EXPECT_EQ(PlayerPrefsAES::GetDouble("d", 0), 0.25);
    EXPECT_EQ(PlayerPrefsAES::GetInt("absent", 4), 4);
    EXPECT_EQ(PlayerPrefsAES::GetString("absent", "opt"), "opt");
    engine::LogCapture log;
    // The value decrypts well but does not parse as a number, so the caller's default comes back
    // and the error names the key.
    EXPECT_EQ(PlayerPrefsAES::GetInt("ZNPass_UserAgree", 7), 7) << "\"True\" is no integer";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ZNPass_UserAgree"));
}

TEST_F(PlayerPrefsAESTest, TrailingNulsDropAndKeysAreCaseSensitive) {
    // The explicit length 5 keeps the two NULs in the string; without it the literal would end at
    // "abc".
    PlayerPrefsAES::SetString("k", std::string("abc\0\0", 5));
    // Zero bytes at the end look the same as padding, so they are lost on reading.
    EXPECT_EQ(PlayerPrefsAES::GetString("k", "x"), "abc");
    // Names are hashed as they are, and a different case gives a different MD5.
    PlayerPrefsAES::SetString("Key", "upper");
    PlayerPrefsAES::SetString("key", "lower");
    EXPECT_EQ(PlayerPrefsAES::GetString("Key", ""), "upper");
    EXPECT_EQ(PlayerPrefsAES::GetString("key", ""), "lower");
    PlayerPrefsAES::SetString("empty", "");
    // A stored empty text reads back as the default, so callers cannot tell it from an absent
    // value.
    EXPECT_EQ(PlayerPrefsAES::GetString("empty", "opt"), "opt");
}

TEST_F(PlayerPrefsAESTest, DamagedStoredValuesReadAsDefaultsWithErrorLines) {
    struct {
        const char* stored;
        const char* why;
    } cases[] = {{"not base64!!", "not Base64"},
                 {"QUJD", "a 3-byte ciphertext"},
                 {"QUJDREVGR0hJSktMTU5PUFE=", "17 bytes"}};
    for (const auto& c : cases) {
        PlayerPrefs::SetString(engine::Crypto::Md5Hex("TaskStatus"), c.stored);
        engine::LogCapture log;
        EXPECT_EQ(PlayerPrefsAES::GetString("TaskStatus", "dflt"), "dflt") << c.why;
        EXPECT_EQ(PlayerPrefsAES::GetInt("TaskStatus", 9), 9) << c.why;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << c.why;
    }
}

TEST_F(PlayerPrefsAESTest, MissingRecordStoresNothingAndReadsDefaults) {
    AESKey::SetLoader([](std::string_view) { return std::optional<std::string>(); });
    engine::LogCapture log;
    PlayerPrefsAES::SetString("UDID", "x");
    // Without a key nothing is written, in particular not the unencrypted text.
    EXPECT_FALSE(PlayerPrefs::HasKey(engine::Crypto::Md5Hex("UDID")));
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID", "d"), "d");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AESKey"));
    // This record is valid JSON, but its key is a number and its iv a single character, so there
    // is no current key.
    AESKey::SetLoader([](std::string_view) { return std::optional<std::string>(R"({"key":5,"iv":"x"})"); });
    EXPECT_FALSE(AESKey::Current().has_value());
}

// A record that cannot be read yet (resources not ready, damaged patch) is looked for again on the
// next call instead of disabling the store for the rest of the run; a record once read is kept.
TEST_F(PlayerPrefsAESTest, MissingRecordIsLookedForAgainUntilFound) {
    int loads = 0;
    std::optional<std::string> record;
    AESKey::SetLoader([&](std::string_view name) {
        EXPECT_EQ(name, "AESKey");
        ++loads;
        return record;
    });
    engine::LogCapture log;
    PlayerPrefsAES::SetString("lang", "fr");
    // The write above stored nothing, as there was no key yet, so the default comes back.
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "en"), "en");
    record = R"({"key":"0123456789abcdef","iv":"fedcba9876543210"})";
    PlayerPrefsAES::SetString("lang", "fr");
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "en"), "fr");
    const int loadsWhenFound = loads;
    // The record goes away again; the next read works only because the key found earlier is kept.
    record.reset();
    EXPECT_EQ(PlayerPrefsAES::GetString("lang", "en"), "fr");
    EXPECT_EQ(loads, loadsWhenFound) << "a found record is read once";
    // The failed write and the failed read log at least one error each.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(PlayerPrefsAESTest, OverrideSettingReplacesThePackagedKey) {
    PlayerPrefsAES::SetString("UDID", "same");
    std::string packaged = Stored("UDID");
    // 32 bytes of key and 16 bytes of IV are lengths that AES accepts.
    AESKey::SetOverride(AESKey{std::string(32, 'K'), std::string(16, 'V')});
    PlayerPrefsAES::SetString("UDID", "same");
    // The same text under the same name must give another ciphertext once the key has changed.
    EXPECT_NE(Stored("UDID"), packaged);
    EXPECT_EQ(PlayerPrefsAES::GetString("UDID", ""), "same");
    // A five-character key is no AES key length, so the write reports the length.
    AESKey::SetOverride(AESKey{"short", std::string(16, 'V')});
    engine::LogCapture log;
    PlayerPrefsAES::SetString("UDID", "other");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "length"));
}

}  // namespace
