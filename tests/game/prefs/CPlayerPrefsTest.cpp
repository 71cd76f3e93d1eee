#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/hangar/CPlayerPrefs.h"
#include "tests/support/TempDir.h"

using engine::PlayerPrefs;
using game::CPlayerPrefs;

namespace {

class CPlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CPlayerPrefs::Reset();
        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        CPlayerPrefs::Reset();
    }
    // Saves, closes and opens the same folder again, so later reads come from what was written out
    // and not from values still in memory.
    void Reopen() {
        CPlayerPrefs::Save();
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.Path()));
    }
    // The framework builds a new fixture object for each test, so each gets its own folder. It is
    // destroyed after TearDown, when the store is already closed.
    testsupport::TempDir dir;
};

TEST_F(CPlayerPrefsTest, DefaultsAndPresence) {
    EXPECT_EQ(CPlayerPrefs::GetInt("unlocked_plane", 1), 1);
    CPlayerPrefs::SetInt("unlocked_plane", 3);
    EXPECT_EQ(CPlayerPrefs::GetInt("unlocked_plane", 1), 3);
    CPlayerPrefs::SetLong("k", 0);
    EXPECT_EQ(CPlayerPrefs::GetLong("k", 5), 0) << "present zero is not the default";
    EXPECT_EQ(CPlayerPrefs::GetLong("k2", 5), 5);
    EXPECT_TRUE(CPlayerPrefs::GetBool("b", true));
    CPlayerPrefs::SetBool("b", false);
    EXPECT_FALSE(CPlayerPrefs::GetBool("b", true));
    CPlayerPrefs::SetInt("b2", 2);
    EXPECT_FALSE(CPlayerPrefs::GetBool("b2", true)) << "only a stored 1 is true";
    EXPECT_EQ(CPlayerPrefs::GetString("s"), "");
    EXPECT_EQ(CPlayerPrefs::GetFloat("f"), 0.0f);
    EXPECT_EQ(CPlayerPrefs::GetDouble("d", 2.5), 2.5);
    CPlayerPrefs::DeleteKey("unlocked_plane");
    EXPECT_FALSE(CPlayerPrefs::HasKey("unlocked_plane"));
    CPlayerPrefs::DeleteAll();
    EXPECT_FALSE(CPlayerPrefs::HasKey("k"));
}

// With every mode off the engine store holds the plain forms saved games contain.
TEST_F(CPlayerPrefsTest, PlainValueFormsInTheEngineStore) {
    // Int and bool are kept as engine integers, true as 1; long, float, double and text go in as
    // strings. Reading them through PlayerPrefs checks the stored type as well as the value.
    CPlayerPrefs::SetInt("TotalRuby", 42);
    CPlayerPrefs::SetBool("music", true);
    CPlayerPrefs::SetLong("offline", 1700000000);
    CPlayerPrefs::SetFloat("scale", 1.5f);
    CPlayerPrefs::SetString("TotalCoin", "123.45");
    CPlayerPrefs::SetDouble("stamp", 1700000000.25);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalRuby"), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("offline"), "1700000000");
    EXPECT_EQ(PlayerPrefs::GetString("scale"), "1.5");
    EXPECT_EQ(PlayerPrefs::GetString("TotalCoin"), "123.45");
    EXPECT_EQ(PlayerPrefs::GetString("stamp"), "1700000000.25");
    EXPECT_EQ(CPlayerPrefs::GetDouble("stamp"), 1700000000.25);
}

TEST(CPlayerPrefsDouble, RoundTripTextReadsBackTheSameBits) {
    std::mt19937_64 rng(7);
    std::vector<double> values = {
        1700000000.123456, 0.1 + 0.2, std::acos(-1.0),   5e-324, std::numeric_limits<double>::max(),
        -1.0 / 3,          1e15,      123456789.98765433};
    for (int i = 0; i < 2000; ++i) {
        double d = std::bit_cast<double>(rng());
        if (std::isfinite(d)) values.push_back(d);
    }
    for (double v : values) {
        std::string text = CPlayerPrefs::DoubleToString(v);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(CPlayerPrefs::StringToDouble(text)),
                  std::bit_cast<std::uint64_t>(v))
            << text;
    }
    engine::LogCapture log;
    EXPECT_EQ(CPlayerPrefs::StringToDouble("x1"), 0.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(CPlayerPrefsTest, UnparsableStoredNumbersFallBackWithErrorLines) {
    PlayerPrefs::SetString("TotalCoinTime", "12x");
    PlayerPrefs::SetString("speed", "fast");
    PlayerPrefs::SetString("stamp", "soon");
    engine::LogCapture log;
    // "12x" begins with digits, but the whole text has to parse: the result is the default 5, not
    // 12.
    EXPECT_EQ(CPlayerPrefs::GetLong("TotalCoinTime", 5), 5);
    EXPECT_EQ(CPlayerPrefs::GetFloat("speed", 1.25f), 1.25f);
    EXPECT_EQ(CPlayerPrefs::GetDouble("stamp", 3.5), 3.5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

// With every mode off a text goes to the engine store byte for byte, even when it is not UTF-8.
TEST_F(CPlayerPrefsTest, PlainTextIsStoredByteForByte) {
    // Two bytes that UTF-8 never uses, a lead byte without its follower, an encoded surrogate, and
    // a zero byte before a lone continuation byte. The last one states its length, as a string
    // built from the bare literal would end at the zero.
    const std::string texts[] = {"\xFF\xFE", "a\xC3(b", "\xED\xA0\x80", std::string("\0\x80", 2)};
    for (const std::string& text : texts) {
        CPlayerPrefs::SetString("raw", text);
        EXPECT_EQ(PlayerPrefs::GetString("raw"), text);
        EXPECT_EQ(CPlayerPrefs::GetString("raw", "d"), text);
    }
}

// A key that holds a value of another kind reads as the default (with the engine's error line) in
// every mode, never as that default run through the XOR unscramble.
TEST_F(CPlayerPrefsTest, ValueOfAnotherKindReadsAsTheDefaultInEveryMode) {
    for (bool xorOn : {false, true}) {
        CPlayerPrefs::useXor(xorOn);
        PlayerPrefs::SetString("level", "4");
        engine::LogCapture log;
        for (int def : {0, 1, 7, -123456})
            EXPECT_EQ(CPlayerPrefs::GetInt("level", def), def) << "xor " << xorOn;
        EXPECT_TRUE(CPlayerPrefs::GetBool("level", true) == false) << "present but not 1";
        EXPECT_GE(log.Count(engine::LogLevel::Error), 4u);
    }
}

TEST_F(CPlayerPrefsTest, HashSumIsLowerHexMd5OfUtf8) {
    // A well-known MD5 test value, which fixes both the digest and the lower case.
    EXPECT_EQ(CPlayerPrefs::hashSum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CPlayerPrefs::hashSum("\xE4\xB8\xAD"), engine::Crypto::Md5Hex("\xE4\xB8\xAD"));
    EXPECT_EQ(CPlayerPrefs::hashSum("").size(), 32u);
}

// (xor, rijndael, hashed keys): every combination reads back what it wrote, also after reopening.
class CPlayerPrefsModes : public CPlayerPrefsTest,
                          public ::testing::WithParamInterface<std::tuple<bool, bool, bool>> {};

TEST_P(CPlayerPrefsModes, RoundTripInEveryMode) {
    auto [xorOn, aesOn, hashOn] = GetParam();
    CPlayerPrefs::useXor(xorOn);
    CPlayerPrefs::useRijndael(aesOn);
    CPlayerPrefs::useHashKey(hashOn);
    const int ints[] = {0, 1, -1, 123456789, INT32_MIN, INT32_MAX};
    for (int i = 0; i < 6; ++i) CPlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
    const std::string texts[] = {"", "plain", "\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80",
                                 std::string("a\0b", 3)};
    for (int i = 0; i < 4; ++i) CPlayerPrefs::SetString("text" + std::to_string(i), texts[i]);
    CPlayerPrefs::SetLong("long", -9223372036854775807LL - 1);
    CPlayerPrefs::SetFloat("float", 0.3f);
    CPlayerPrefs::SetBool("yes", true);
    CPlayerPrefs::SetBool("no", false);
    CPlayerPrefs::SetDouble("double", 0.1);
    Reopen();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CPlayerPrefs::GetInt("int" + std::to_string(i), 77), ints[i]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CPlayerPrefs::GetString("text" + std::to_string(i), "dflt"), texts[i]);
    EXPECT_EQ(CPlayerPrefs::GetLong("long", 0), -9223372036854775807LL - 1);
    EXPECT_EQ(CPlayerPrefs::GetFloat("float", 0), 0.3f);
    EXPECT_TRUE(CPlayerPrefs::GetBool("yes", false));
    EXPECT_FALSE(CPlayerPrefs::GetBool("no", true));
    EXPECT_EQ(CPlayerPrefs::GetInt("absent", 7), 7);
    // Doubles ignore every mode: round-trip text under the plain key.
    EXPECT_EQ(PlayerPrefs::GetString("double"), "0.1");
    EXPECT_EQ(CPlayerPrefs::GetDouble("double"), 0.1);
    // Hashing moves every other key to its MD5 digest.
    EXPECT_EQ(PlayerPrefs::HasKey("int1"), !hashOn);
    EXPECT_EQ(PlayerPrefs::HasKey(CPlayerPrefs::hashSum("int1")), hashOn);
    const std::string stored = hashOn ? CPlayerPrefs::hashSum("text1") : "text1";
    if (xorOn || aesOn) {
        EXPECT_NE(PlayerPrefs::GetString(stored), "plain") << "the stored text must be scrambled";
    }
    if (aesOn) {
        auto raw = engine::Base64::Decode(PlayerPrefs::GetString(stored));
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->size() % 16, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(AllModes, CPlayerPrefsModes,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool()));

TEST_F(CPlayerPrefsTest, XorOfZeroIsZeroForAnyOperand) {
    CPlayerPrefs::useXor(true);
    for (int salt : {0, 1, -1, 0x7FFFFFFF, 12345, -98765}) {
        // The keys are written anew after each change of salt, so a value is read under the salt
        // that wrote it. The default 9 differs from both values, so a failed read shows.
        CPlayerPrefs::setSalt(salt);
        for (const char* key : {"a", "num_of_places", "\xE4\xB8\xAD"}) {
            CPlayerPrefs::SetInt(key, 0);
            EXPECT_EQ(CPlayerPrefs::GetInt(key, 9), 0) << salt << " " << key;
            CPlayerPrefs::SetInt(key, -5);
            EXPECT_EQ(CPlayerPrefs::GetInt(key, 9), -5) << salt << " " << key;
        }
    }
}

TEST_F(CPlayerPrefsTest, SaltAndKeySaltChangeTheStoredForm) {
    CPlayerPrefs::useRijndael(true);
    CPlayerPrefs::SetInt("coins", 5);
    const std::string first = PlayerPrefs::GetString("coins");
    CPlayerPrefs::setKeySalt("OtherSalt1234");
    // The same number under a new key salt gives a different text, and reads back while that salt
    // stays set.
    CPlayerPrefs::SetInt("coins", 5);
    EXPECT_NE(PlayerPrefs::GetString("coins"), first);
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", 0), 5);
    // This time nothing is written again, so the stored text no longer fits: the read gives the
    // default 8 and an error line naming the key.
    CPlayerPrefs::setSalt(99);
    engine::LogCapture log;
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", 8), 8) << "a value written under another salt cannot be read";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "coins"));
}

TEST_F(CPlayerPrefsTest, PlainValueUnderEncryptionModeReadsDefault) {
    // Written with the modes off and read with encryption on. The plain forms are not accepted as
    // they stand: both reads give the default and log an error.
    CPlayerPrefs::SetInt("level", 4);
    CPlayerPrefs::SetString("name", "pilot");
    CPlayerPrefs::useRijndael(true);
    engine::LogCapture log;
    EXPECT_EQ(CPlayerPrefs::GetInt("level", 1), 1);
    EXPECT_EQ(CPlayerPrefs::GetString("name", "d"), "d");
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2u);
}

}  // namespace
