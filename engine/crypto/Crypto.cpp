#include "engine/crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Lets a unique_ptr free the context on each of Run's return paths.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

const EVP_CIPHER* AesCipher(size_t keyLength) {
    switch (keyLength) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

// DES lives in OpenSSL's legacy provider; it is loaded into a private library context so the
// process-wide default context stays as it was.
const EVP_CIPHER* DesCipher() {
    struct Legacy {
        OSSL_LIB_CTX* ctx = nullptr;
        EVP_CIPHER* cipher = nullptr;
        Legacy() {
            ctx = OSSL_LIB_CTX_new();
            if (!ctx) return;
            // The default provider is named as well, because OpenSSL stops loading it
            // automatically in a context once another provider is loaded explicitly.
            if (!OSSL_PROVIDER_load(ctx, "legacy") || !OSSL_PROVIDER_load(ctx, "default")) return;
            cipher = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
        }
    };
    // Built once, on the first call, and the outcome is kept: after a failure, later calls log
    // again but do not retry. The cipher is not freed, so the returned pointer stays valid.
    static Legacy legacy;
    if (!legacy.cipher) Log::Error("crypto: DES-CBC is not available (OpenSSL legacy provider missing)");
    return legacy.cipher;
}

std::optional<std::string> Run(const EVP_CIPHER* cipher, bool encrypt, std::string_view data,
                               std::string_view key, std::string_view iv, bool pkcs7) {
    if (!cipher) return std::nullopt;
    if (key.size() != static_cast<size_t>(EVP_CIPHER_get_key_length(cipher)) ||
        iv.size() != static_cast<size_t>(EVP_CIPHER_get_iv_length(cipher))) {
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), pkcs7 ? 1 : 0);
    const int block = EVP_CIPHER_get_block_size(cipher);
    std::string out(data.size() + block, '\0');
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                         reinterpret_cast<const unsigned char*>(data.data()),
                         static_cast<int>(data.size())) != 1) {
        return std::nullopt;
    }
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

}  // namespace

std::optional<std::string> Crypto::AesCbcEncrypt(std::string_view data, std::string_view key,
                                                 std::string_view iv, CipherPadding padding) {
    if (padding == CipherPadding::Zeros) {
        std::string padded(data);
        if (padded.size() % 16 != 0) padded.append(16 - padded.size() % 16, '\0');
        return Run(AesCipher(key.size()), true, padded, key, iv, false);
    }
    return Run(AesCipher(key.size()), true, data, key, iv, true);
}

std::optional<std::string> Crypto::AesCbcDecrypt(std::string_view data, std::string_view key,
                                                 std::string_view iv, CipherPadding padding) {
    if (data.size() % 16 != 0) return std::nullopt;
    return Run(AesCipher(key.size()), false, data, key, iv, padding == CipherPadding::PKCS7);
}

std::optional<std::string> Crypto::DesCbcEncrypt(std::string_view data, std::string_view key,
                                                 std::string_view iv) {
    return Run(DesCipher(), true, data, key, iv, true);
}

std::optional<std::string> Crypto::DesCbcDecrypt(std::string_view data, std::string_view key,
                                                 std::string_view iv) {
    if (data.size() % 8 != 0) return std::nullopt;
    return Run(DesCipher(), false, data, key, iv, true);
}

std::string Crypto::RandomHex(std::size_t count) {
    std::string bytes(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("RAND_bytes failed");
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += digits[u >> 4];
        out += digits[u & 15];
    }
    return out;
}

std::string Crypto::Md5Hex(std::string_view data) {
    // Sized for the largest digest OpenSSL has; MD5 fills 16 bytes, which become 32 lowercase
    // digits, high half first, so 0x3F gives "3f".
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), digest, &len, EVP_md5(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    return out;
}

// Derives length bytes from the password and salt. OpenSSL reports failure by a result other than
// 1, and the caller then gets an empty string instead of the zero-filled buffer.
std::string Crypto::Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                   std::size_t length) {
    std::string out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(length),
                          reinterpret_cast<unsigned char*>(out.data())) != 1) {
        Log::Error("crypto: PBKDF2 failed");
        return std::string();
    }
    return out;
}

std::string Base64::Encode(std::string_view data) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                     (static_cast<unsigned char>(data[i + 1]) << 8) | static_cast<unsigned char>(data[i + 2]);
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(alphabet[(v >> 6) & 63]);
        out.push_back(alphabet[v & 63]);
    }
    size_t rest = data.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? alphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Skips spaces, tabs and line breaks, then requires whole groups of four. Empty text decodes to an
// empty string; any other character outside the alphabet makes the result nullopt.
std::optional<std::string> Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        bool last = i + 4 == clean.size();
        int pad = 0;
        // Only the last group may end in '='. Anywhere else the character has no value and the
        // decode fails, as it does for "====", where at most two count as padding.
        if (last) {
            if (clean[i + 3] == '=') ++pad;
            if (pad && clean[i + 2] == '=') ++pad;
        }
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            // Padding positions count as zero bits. "TQ==" collects 19, 16, 0, 0 into 0x4D0000,
            // and with pad at 2 only the byte 0x4D is kept.
            int d = k >= 4 - pad ? 0 : value(clean[i + k]);
            if (d < 0) return std::nullopt;
            v = (v << 6) | static_cast<unsigned>(d);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

std::string Deflate::Compress(std::string_view data) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    // Negative window bits select raw deflate with a 32 KB window and no zlib header or checksum.
    // Inflate must use the same setting to read the result.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Log::Error("deflate: init failed");
        return std::string();
    }
    // The bound is an upper limit for this input, so a single deflate call with Z_FINISH can
    // complete the stream; the string is then cut to the actual size.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) {
        Log::Error("deflate: compression failed");
        // Empty output can only mean failure, since even empty input compresses to a few bytes.
        return std::string();
    }
    return out;
}

// Unpacks in 16 KB pieces until the final block ends. Bytes after that block are ignored, and
// damaged or truncated input gives nullopt, not the part decoded so far.
std::optional<std::string> Deflate::Inflate(std::string_view data, std::size_t maxOutput) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t produced = sizeof buf - z.avail_out;
        // Checked before appending, so out never grows beyond maxOutput however far the input
        // expands; exactly maxOutput bytes are still accepted.
        if (out.size() + produced > maxOutput) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(buf, produced);
        if (rc == Z_OK && z.avail_in == 0 && produced == 0) {
            rc = Z_BUF_ERROR;  // input ended before the final block
            break;
        }
    }
    // The loop leaves by break, not return, so zlib's state is released on failure too before rc
    // decides the result.
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace engine
