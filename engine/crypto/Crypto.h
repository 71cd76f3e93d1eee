#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a block cipher fills the last block.
enum class CipherPadding {
    PKCS7,  // always adds 1..block-size bytes, each holding the count
    Zeros,  // fills the last block with zero bytes; adds nothing when the length is already whole
};

// Symmetric ciphers and digests over OpenSSL 3. Texts are byte strings. Every failure (a key or IV
// of the wrong size, malformed or badly padded ciphertext) gives nothing instead of throwing.
class Crypto {
public:
    // AES in CBC mode; the key length (16, 24 or 32 bytes) selects AES-128/192/256, the IV is 16
    // bytes. Zero-padded decryption returns every decrypted byte (padding included) and needs a
    // whole number of blocks.
    static std::optional<std::string> AesCbcEncrypt(std::string_view data, std::string_view key,
                                                    std::string_view iv, CipherPadding padding);
    static std::optional<std::string> AesCbcDecrypt(std::string_view data, std::string_view key,
                                                    std::string_view iv, CipherPadding padding);
    // DES in CBC mode with PKCS#7 padding; 8-byte key and IV (OpenSSL's legacy provider, loaded
    // into a private library context on first use).
    static std::optional<std::string> DesCbcEncrypt(std::string_view data, std::string_view key,
                                                    std::string_view iv);
    static std::optional<std::string> DesCbcDecrypt(std::string_view data, std::string_view key,
                                                    std::string_view iv);
    // MD5 of the bytes as 32 lower-case hexadecimal digits.
    static std::string Md5Hex(std::string_view data);
    // count bytes from the operating system's secure generator, as 2 * count lower-case hexadecimal
    // digits. For identifiers that must differ between runs and devices (never seeded).
    static std::string RandomHex(std::size_t count);
    // PBKDF2 (RFC 2898) with HMAC-SHA1: `length` derived bytes.
    static std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                      std::size_t length);
};

// Standard Base64 (RFC 4648 alphabet with '=' padding).
class Base64 {
public:
    static std::string Encode(std::string_view data);
    // Blanks (space, tab, CR, LF) are ignored; nothing when the rest is not whole, padded Base64.
    static std::optional<std::string> Decode(std::string_view text);
};

// Raw DEFLATE (RFC 1951: no zlib or gzip header) over zlib.
class Deflate {
public:
    static std::string Compress(std::string_view data);
    // Nothing when the stream is malformed or truncated, or would inflate beyond maxOutput bytes.
    static std::optional<std::string> Inflate(std::string_view data, std::size_t maxOutput = 64u << 20);
};

}  // namespace engine
