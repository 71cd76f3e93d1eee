/*
 * Converts between UTF-8 and UTF-16 by way of code points, splitting those from 0x10000 up into
 * surrogate pairs and joining pairs on the way back. Surrogate values are let through in both
 * directions, which is what keeps lone units intact.
 */
#include "engine/text/Utf16.h"

namespace engine {

std::u16string Utf16::FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    // Checks bounds as well as the continuation bits, so low(k) may be read only after cont(k) has
    // succeeded.
    auto cont = [&](size_t k) { return i + k < n && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    auto low = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    while (i < n) {
        unsigned b0 = static_cast<unsigned char>(s[i]);
        // These defaults stand unless a branch accepts a whole sequence, so a bad sequence
        // advances one byte at a time: E2 82 before "A" yields two U+FFFD, then "A".
        unsigned cp = 0xFFFD;
        size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
            cp = ((b0 & 0x1F) << 6) | low(1);
            len = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
            unsigned v = ((b0 & 0x0F) << 12) | (low(1) << 6) | low(2);
            // Rejects overlong forms only; ED A0 80 passes as the lone unit D800.
            if (v >= 0x800) {
                cp = v;
                len = 3;
            }
        } else if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            unsigned v = ((b0 & 0x07) << 18) | (low(1) << 12) | (low(2) << 6) | low(3);
            if (v >= 0x10000 && v <= 0x10FFFF) {
                cp = v;
                len = 4;
            }
        }
        // U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view u) {
    std::string out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        unsigned cp = u[i];
        // A high unit without a low unit after it falls through and is written alone in three
        // bytes.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// Does no range check; ToUtf8 passes at most 0x10FFFF.
void Utf16::AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine
