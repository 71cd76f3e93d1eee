#include "framework/json/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/text/NumberFormat.h"

namespace framework {
namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, unsigned unit) {
    char buf[6] = {'\\',
                   'u',
                   kHex[(unit >> 12) & 0xF],
                   kHex[(unit >> 8) & 0xF],
                   kHex[(unit >> 4) & 0xF],
                   kHex[unit & 0xF]};
    out.append(buf, 6);
}

// Decodes one UTF-8 sequence at s[i] (surrogate code points encoded as three bytes are accepted so
// lone surrogates read from \u escapes survive); returns its length, or 0 when it is malformed.
size_t DecodeUtf8(std::string_view s, size_t i, unsigned& cp) {
    unsigned char b0 = static_cast<unsigned char>(s[i]);
    size_t n = s.size() - i;
    // Tests k < n first, so a sequence cut off by the end of the text is malformed and never read
    // past. at() has no such test and is used only after cont() has succeeded.
    auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    auto at = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (!cont(1)) return 0;
        cp = ((b0 & 0x1Fu) << 6) | at(1);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        cp = ((b0 & 0x0Fu) << 12) | (at(1) << 6) | at(2);
        // A smaller result means an overlong form: E0 80 80 decodes to 0 and is refused.
        return cp >= 0x800 ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        cp = ((b0 & 0x07u) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        return (cp >= 0x10000 && cp <= 0x10FFFF) ? 4 : 0;
    }
    return 0;
}

}  // namespace

namespace {
// Bytes written as they are: printable ASCII except '"' and '\\'.
struct PlainTable {
    bool plain[256];
    // plain() sets the whole table to false first, so control characters, 0x7F and bytes from 0x80
    // up stay unmarked.
    constexpr PlainTable() : plain() {
        for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable kPlain;

size_t PlainPrefix(std::string_view text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    while (i < text.size() && kPlain.plain[p[i]]) ++i;
    return i;
}

// Copies n bytes with fixed-size moves the compiler inlines (short pieces are the common case,
// where a library call costs more than the copy); overlapping moves cover the odd lengths.
inline char* Put(char* d, const char* s, size_t n) {
    if (n >= 16) {
        if (n > 64) {
            std::memcpy(d, s, n);
            return d + n;
        }
        for (size_t k = 0; k + 16 < n; k += 16) std::memcpy(d + k, s + k, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {
        for (size_t k = 0; k < n; ++k) d[k] = s[k];
    }
    return d + n;
}

}  // namespace

void JsonWriter::Grow(size_t n) {
    _out.resize(std::max({_len + n + 64, 2 * _out.size(), _out.capacity()}));
}

void JsonWriter::AppendQuoted(std::string& out, std::string_view text) {
    size_t i = PlainPrefix(text), n = text.size();
    out.push_back('"');
    out.append(text.data(), i);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    while (i < n) {
        size_t run = i;
        while (run < n && kPlain.plain[p[run]]) ++run;
        out.append(text.data() + i, run - i);
        i = run;
        if (i >= n) break;
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out.append("\\\"");
                ++i;
                continue;
            case '\\':
                out.append("\\\\");
                ++i;
                continue;
            case '\b':
                out.append("\\b");
                ++i;
                continue;
            case '\f':
                out.append("\\f");
                ++i;
                continue;
            case '\n':
                out.append("\\n");
                ++i;
                continue;
            case '\r':
                out.append("\\r");
                ++i;
                continue;
            case '\t':
                out.append("\\t");
                ++i;
                continue;
            default:
                break;
        }
        if (c < 0x80) {
            AppendUnit(out, c);
            ++i;
            continue;
        }
        unsigned cp = 0;
        size_t len = DecodeUtf8(text, i, cp);
        if (len == 0) {
            AppendUnit(out, 0xFFFD);  // a malformed byte reads as the replacement character
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(out, 0xD800 + (cp >> 10));
            AppendUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
        i += len;
    }
    out.push_back('"');
}

void JsonWriter::NewLine(size_t depth) {
    char* p = Room(depth + 1);
    *p++ = '\n';
    std::memset(p, '\t', depth);
    Commit(p + depth);
}

void JsonWriter::Append(std::string_view text) {
    Commit(Put(Room(text.size()), text.data(), text.size()));
}

void JsonWriter::AppendEscaped(char lead, std::string_view text) {
    _scratch.clear();
    if (lead) _scratch.push_back(lead);
    AppendQuoted(_scratch, text);
    Append(_scratch);
}

char JsonWriter::Lead() {
    if (_afterName) {
        _afterName = false;
        return 0;
    }
    if (_open.empty()) return 0;
    const bool comma = _open.back();
    _open.back() = 1;
    if (!_indented) return comma ? ',' : 0;
    if (comma) Append(",");
    NewLine(_open.size());
    return 0;
}

void JsonWriter::WritePropertyName(std::string_view name) {
    const size_t n = name.size();
    if (!_indented && PlainPrefix(name) == n) {
        // A name without escapes: separator, quoted name and colon in one piece.
        char* p = Room(n + 4);
        if (!_open.empty()) {
            if (_open.back()) *p++ = ',';
            _open.back() = 1;
        }
        *p++ = '"';
        p = Put(p, name.data(), n);
        *p++ = '"';
        *p++ = ':';
        Commit(p);
        _afterName = true;
        return;
    }
    char lead = 0;
    if (!_open.empty()) {
        if (_open.back()) lead = ',';
        _open.back() = 1;
        if (_indented) {
            if (lead) Append(",");
            lead = 0;
            NewLine(_open.size());
        }
    }
    AppendEscaped(lead, name);
    Append(_indented ? ": " : ":");
    _afterName = true;
}

void JsonWriter::WriteObjectStart() {
    const char lead = Lead();
    char* p = Room(2);
    if (lead) *p++ = lead;
    *p++ = '{';
    Commit(p);
    _open.push_back(0);
}

void JsonWriter::WriteArrayStart() {
    const char lead = Lead();
    char* p = Room(2);
    if (lead) *p++ = lead;
    *p++ = '[';
    Commit(p);
    _open.push_back(0);
}

void JsonWriter::WriteObjectEnd() {
    bool any = !_open.empty() && _open.back();
    if (!_open.empty()) _open.pop_back();
    if (_indented && any) NewLine(_open.size());
    *Room(1) = '}';
    ++_len;
}

void JsonWriter::WriteArrayEnd() {
    bool any = !_open.empty() && _open.back();
    if (!_open.empty()) _open.pop_back();
    if (_indented && any) NewLine(_open.size());
    *Room(1) = ']';
    ++_len;
}

void JsonWriter::WriteNull() {
    AppendWithLead("null");
}

void JsonWriter::Write(bool value) {
    AppendWithLead(value ? "true" : "false");
}

void JsonWriter::AppendWithLead(std::string_view text) {
    const char lead = Lead();
    char* p = Room(text.size() + 1);
    if (lead) *p++ = lead;
    Commit(Put(p, text.data(), text.size()));
}

void JsonWriter::Write(std::int32_t value) {
    const char lead = Lead();
    char* p = Room(16);
    if (lead) *p++ = lead;
    Commit(std::to_chars(p, p + 15, value).ptr);
}

void JsonWriter::Write(std::int64_t value) {
    const char lead = Lead();
    char* p = Room(24);
    if (lead) *p++ = lead;
    Commit(std::to_chars(p, p + 23, value).ptr);
}

namespace {

// 10^k for the exponents a float's digit grid can take, computed as the general format does.
struct GridTable {
    static constexpr int kLow = -52, kHigh = 40;
    double value[kHigh - kLow + 1];
    GridTable() {
        for (int k = kLow; k <= kHigh; ++k) value[k - kLow] = std::pow(10.0, k);
    }
};

// Room a number's text takes at most, with its separator.
constexpr size_t kNumberRoom = 48;

// The general-format text (NumberFormat::General) of a finite non-zero value when its shortest
// round-trip digits already are the correctly rounded `precision` digits, with ".0" after a whole
// number, written at `buf` (kNumberRoom bytes) after `lead` when that is not 0; gives the end, or
// null when the general format has to round (the caller then uses it).
char* WriteShortGeneral(char* const buf, double v, bool single, char lead) {
    const int precision = single ? 7 : 15;
    const double whole = single ? 1e7 : 1e15;
    const double a = std::fabs(v);
    char* const bufEnd = buf + kNumberRoom;
    char* p = buf;
    if (lead) *p++ = lead;
    if (v < 0) *p++ = '-';
    if (v == std::trunc(v) && a < whole) {
        p = std::to_chars(p, bufEnd, static_cast<long long>(a)).ptr;
        *p++ = '.';
        *p++ = '0';
        return p;
    }
    if (single) {
        // A float times 10, 100 or 1000 is exact in a double, so a whole product means the float
        // is exactly that short decimal (0.5, 170.25): those are its digits, no search needed.
        static constexpr double kScale[] = {10.0, 100.0, 1000.0};
        for (int d = 1; d <= 3; ++d) {
            const double m = a * kScale[d - 1];
            if (m != std::trunc(m)) continue;
            if (m >= 1e7) break;
            const auto digits = static_cast<long long>(m);
            const long long scale = static_cast<long long>(kScale[d - 1]);
            p = std::to_chars(p, bufEnd, digits / scale).ptr;
            *p++ = '.';
            long long frac = digits % scale;
            for (long long unit = scale / 10; unit > 0; unit /= 10) {
                *p++ = static_cast<char>('0' + frac / unit);
                frac %= unit;
            }
            return p;
        }
    }
    char sci[32];
    std::to_chars_result r;
    if (single) {
        r = std::to_chars(sci, sci + sizeof sci, static_cast<float>(a), std::chars_format::scientific);
    } else {
        if (std::fpclassify(v) != FP_NORMAL) return nullptr;
        r = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific);
    }
    // sci is "d[.ddd]e±XX": gather the digits and the exponent.
    char digits[24];
    int count = 0;
    const char* q = sci;
    for (; *q != 'e'; ++q) {
        if (*q != '.') digits[count++] = *q;
    }
    if (count > precision) return nullptr;
    const bool negativeExp = q[1] == '-';
    int exp = 0;
    for (q += 2; q < r.ptr; ++q) exp = exp * 10 + (*q - '0');
    if (negativeExp) exp = -exp;
    if (single) {
        // Seven digits are the shortest ones only where a float's spacing is finer than the grid.
        static const GridTable grid;
        const float f = static_cast<float>(a);
        const double ulp =
            std::fpclassify(f) == FP_SUBNORMAL ? std::ldexp(1.0, -149) : std::ldexp(1.0, std::ilogb(f) - 23);
        const int k = exp - (precision - 1);
        if (k < GridTable::kLow || k > GridTable::kHigh) return nullptr;
        if (!(ulp < grid.value[k - GridTable::kLow] * 0.999)) return nullptr;
    }
    if (exp + 1 > precision || exp + 1 < -3) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            for (int i = 1; i < count; ++i) *p++ = digits[i];
        }
        *p++ = 'E';
        *p++ = exp < 0 ? '-' : '+';
        const int e = exp < 0 ? -exp : exp;
        if (e < 10) *p++ = '0';
        p = std::to_chars(p, bufEnd, e).ptr;
    } else if (exp >= 0) {
        if (count <= exp + 1) return nullptr;  // whole, handled above
        for (int i = 0; i <= exp; ++i) *p++ = digits[i];
        *p++ = '.';
        for (int i = exp + 1; i < count; ++i) *p++ = digits[i];
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = 0; i < -exp - 1; ++i) *p++ = '0';
        for (int i = 0; i < count; ++i) *p++ = digits[i];
    }
    return p;
}

}  // namespace

void JsonWriter::AppendNumberText(const std::string& text) {
    Append(text);
    if (text.find_first_of(".E") == std::string::npos) Append(".0");
}

void JsonWriter::Write(float value) {
    const char lead = Lead();
    if (std::isfinite(value) && value != 0) {
        char* p = Room(kNumberRoom);
        if (char* end = WriteShortGeneral(p, value, true, lead)) return Commit(end);
    }
    if (lead) Append(std::string_view(&lead, 1));
    AppendNumberText(engine::NumberFormat::General(value));
}

void JsonWriter::Write(double value) {
    const char lead = Lead();
    if (std::isfinite(value) && value != 0) {
        char* p = Room(kNumberRoom);
        if (char* end = WriteShortGeneral(p, value, false, lead)) return Commit(end);
    }
    if (lead) Append(std::string_view(&lead, 1));
    AppendNumberText(engine::NumberFormat::General(value));
}

void JsonWriter::Write(std::string_view value) {
    const char lead = Lead();
    const size_t n = value.size();
    if (PlainPrefix(value) == n) {
        // Nothing to escape (the usual case): separator and quoted text in one piece.
        char* p = Room(n + 3);
        if (lead) *p++ = lead;
        *p++ = '"';
        p = Put(p, value.data(), n);
        *p++ = '"';
        Commit(p);
        return;
    }
    AppendEscaped(lead, value);
}

}  // namespace framework
