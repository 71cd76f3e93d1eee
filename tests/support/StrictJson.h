#pragma once
#include <cstddef>
#include <string_view>

namespace testsupport {

// True when text is exactly one JSON value by the strict grammar of RFC 8259 (no comments, no
// single quotes, no NaN or Infinity, strings of valid UTF-8 with control characters escaped),
// with only blanks around it. Nesting deeper than 512 is refused.
class StrictJson {
public:
    static bool Valid(std::string_view text) {
        StrictJson p(text);
        p.Blanks();
        if (!p.Value(0)) return false;
        p.Blanks();
        return p._i == p._s.size();
    }

private:
    explicit StrictJson(std::string_view s) : _s(s) {}

    bool AtEnd() const { return _i >= _s.size(); }
    char Peek() const { return _s[_i]; }
    void Blanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++_i;
    }
    bool Eat(char c) {
        if (AtEnd() || Peek() != c) return false;
        ++_i;
        return true;
    }
    bool Word(std::string_view w) {
        if (_s.substr(_i, w.size()) != w) return false;
        _i += w.size();
        return true;
    }
    bool Digits() {
        size_t start = _i;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++_i;
        return _i > start;
    }
    bool Number() {
        Eat('-');
        if (!Eat('0') && !Digits()) return false;
        if (Eat('.') && !Digits()) return false;
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++_i;
            if (!Eat('+')) Eat('-');
            if (!Digits()) return false;
        }
        return true;
    }
    static bool Hex(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    // One UTF-8 sequence starting at _i: shortest form, no surrogates, at most U+10FFFF.
    bool Utf8() {
        unsigned char b = static_cast<unsigned char>(Peek());
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || _i + size_t(extra) >= _s.size() + (extra == 0 ? 1 : 0)) return false;
        unsigned cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k) {
            unsigned char c = static_cast<unsigned char>(_s[_i + size_t(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr unsigned least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        _i += size_t(extra) + 1;
        return true;
    }
    bool String() {
        if (!Eat('"')) return false;
        while (!AtEnd()) {
            char c = Peek();
            if (c == '"') {
                ++_i;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c == '\\') {
                ++_i;
                if (AtEnd()) return false;
                char e = Peek();
                ++_i;
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k, ++_i)
                        if (AtEnd() || !Hex(Peek())) return false;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            if (!Utf8()) return false;
        }
        return false;
    }
    bool Value(int depth) {
        if (depth > 512 || AtEnd()) return false;
        char c = Peek();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++_i;
            Blanks();
            if (Eat(close)) return true;
            for (;;) {
                if (c == '{') {
                    if (!String()) return false;
                    Blanks();
                    if (!Eat(':')) return false;
                    Blanks();
                }
                if (!Value(depth + 1)) return false;
                Blanks();
                if (Eat(close)) return true;
                if (!Eat(',')) return false;
                Blanks();
            }
        }
        if (c == '"') return String();
        if (c == 't') return Word("true");
        if (c == 'f') return Word("false");
        if (c == 'n') return Word("null");
        return Number();
    }

    std::string_view _s;
    size_t _i = 0;
};

}  // namespace testsupport
