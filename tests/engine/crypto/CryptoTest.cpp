#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Crypto.h"

using engine::Base64;
using engine::CipherPadding;
using engine::Crypto;
using engine::Deflate;

namespace {

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Must be unsigned: with a signed char, bytes from 0x80 up would turn negative and index
    // outside the digit table.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0xF]);
    }
    return out;
}

std::string Unhex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(Crypto, Md5PublishedVectors) {
    EXPECT_EQ(Crypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Crypto::Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(Crypto, Pbkdf2HmacSha1Rfc6070) {
    EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1("password", "salt", 1, 20)),
              "0c60c80f961f0e71f3a9b524af6012062fe037a6");
    EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1("password", "salt", 2, 20)),
              "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
    EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1("password", "salt", 4096, 20)),
              "4b007901b765489abead49d926f721d065a429c1");
    EXPECT_EQ(Crypto::Pbkdf2HmacSha1("p", "s", 1000, 48).size(), 48u);
}

TEST(Crypto, AesCbcNistVectorsAndPadding) {
    const std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
    const std::string pt = Unhex("6bc1bee22e409f96e93d7e117393172a");
    struct {
        const char* key;
        const char* cipher;
    } cases[] = {{"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
                 {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
                  "f58c4c04d6e5f1ba779eabfb5f7bfbd6"}};
    for (const auto& c : cases) {
        const std::string key = Unhex(c.key);
        auto zeros = Crypto::AesCbcEncrypt(pt, key, iv, CipherPadding::Zeros);
        ASSERT_TRUE(zeros);
        EXPECT_EQ(Hex(*zeros), c.cipher) << "a whole block gets no zero padding";
        auto pkcs = Crypto::AesCbcEncrypt(pt, key, iv, CipherPadding::PKCS7);
        ASSERT_TRUE(pkcs);
        EXPECT_EQ(pkcs->size(), 32u) << "PKCS#7 always adds a block to a whole one";
        EXPECT_EQ(Hex(pkcs->substr(0, 16)), c.cipher);
        EXPECT_EQ(Crypto::AesCbcDecrypt(*pkcs, key, iv, CipherPadding::PKCS7), pt);
        EXPECT_EQ(Crypto::AesCbcDecrypt(*zeros, key, iv, CipherPadding::Zeros), pt);
    }
    const std::string key(16, 'k');
    auto shortText = Crypto::AesCbcEncrypt("abc", key, iv, CipherPadding::Zeros);
    ASSERT_TRUE(shortText);
    EXPECT_EQ(shortText->size(), 16u);
    EXPECT_EQ(Crypto::AesCbcDecrypt(*shortText, key, iv, CipherPadding::Zeros),
              std::string("abc") + std::string(13, '\0'));
    EXPECT_EQ(Crypto::AesCbcEncrypt("", key, iv, CipherPadding::Zeros), std::string());
}

TEST(Crypto, AesRejectsBadInput) {
    const std::string key(16, 'k'), iv(16, 'i');
    EXPECT_FALSE(Crypto::AesCbcEncrypt("x", std::string(15, 'k'), iv, CipherPadding::PKCS7));
    EXPECT_FALSE(Crypto::AesCbcEncrypt("x", key, std::string(8, 'i'), CipherPadding::PKCS7));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(std::string(17, 'x'), key, iv, CipherPadding::Zeros));
    EXPECT_FALSE(Crypto::AesCbcDecrypt(std::string(), key, iv, CipherPadding::PKCS7));
    auto raw = Crypto::AesCbcEncrypt("0123456789abcdef", key, iv, CipherPadding::Zeros);
    ASSERT_TRUE(raw);
    EXPECT_FALSE(Crypto::AesCbcDecrypt(*raw, key, iv, CipherPadding::PKCS7))
        << "last byte 'f' is no PKCS#7 padding";
}

TEST(Crypto, DesCbcFips81Vector) {
    const std::string key = Unhex("0123456789abcdef"), iv = Unhex("1234567890abcdef");
    const std::string pt = "Now is the time for all ";
    auto c = Crypto::DesCbcEncrypt(pt, key, iv);
    ASSERT_TRUE(c);
    // The 24 bytes of text already fill three 8-byte blocks, so padding adds a fourth. The
    // published vector covers only the first 24 bytes, hence the substr below.
    ASSERT_EQ(c->size(), 32u);
    EXPECT_EQ(Hex(c->substr(0, 24)), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    EXPECT_EQ(Crypto::DesCbcDecrypt(*c, key, iv), pt);
    // 30 is not a multiple of the 8-byte block.
    EXPECT_FALSE(Crypto::DesCbcDecrypt(c->substr(0, 30), key, iv));
    EXPECT_FALSE(Crypto::DesCbcEncrypt(pt, "short", iv));
}

TEST(Base64, Rfc4648VectorsBothWays) {
    const char* cases[][2] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c[0]), c[1]);
        EXPECT_EQ(Base64::Decode(c[1]), std::string(c[0]));
    }
    const std::string binary("\x00\xFF\x10\x80", 4);
    EXPECT_EQ(Base64::Decode(Base64::Encode(binary)), binary);
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy"), std::string("foobar"));
}

TEST(Base64, MalformedTextGivesNothing) {
    // Covers missing or surplus padding, a foreign character, data after the padding, padding in
    // front, an unpadded tail and a space.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "=Zg=", "Zm9", "Zm 9"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

TEST(Deflate, RawStreamsRoundTripAndFailSafely) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "{\"P\":{\"event\":" + std::to_string(i) + "}}";
    std::string packed = Deflate::Compress(text);
    EXPECT_LT(packed.size(), text.size() / 4);
    EXPECT_EQ(Deflate::Inflate(packed), text);
    // A stored block written by hand per RFC 1951: BFINAL=1, BTYPE=00, LEN=5, NLEN=~5, "hello".
    const std::string stored("\x01\x05\x00\xFA\xFFhello", 10);
    EXPECT_EQ(Deflate::Inflate(stored), std::string("hello"));
    // Keeps the five header bytes and only two of the five promised data bytes.
    EXPECT_FALSE(Deflate::Inflate(stored.substr(0, 7)));
    EXPECT_FALSE(Deflate::Inflate(packed.substr(0, packed.size() / 2)));
    // 78 9C is a zlib header, which a raw stream does not have. Read as raw, 0x78 opens a stored
    // block whose length 0x209C does not match its complement field 0x6167.
    EXPECT_FALSE(Deflate::Inflate("\x78\x9C garbage"));
    // A megabyte of zeros packs very small, so the limit has to apply to the output size, not the
    // input.
    EXPECT_FALSE(Deflate::Inflate(Deflate::Compress(std::string(1 << 20, '\0')), 1000)) << "inflation cap";
    EXPECT_EQ(Deflate::Inflate(Deflate::Compress("")), std::string());
}

}  // namespace
