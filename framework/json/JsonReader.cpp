#include "framework/json/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/text/NumberFormat.h"
#include "engine/text/Utf16.h"
#include "framework/json/TokenArena.h"

namespace framework {
namespace {

[[noreturn]] void Incomplete() {
    throw JsonException("Input doesn't evaluate to proper JSON text");
}

[[noreturn]] void InvalidToken(std::string_view token) {
    // Caps the quoted part at 64 bytes, so a long unexpected string does not land whole in the
    // message.
    if (token.size() > 64) token = token.substr(0, 64);
    throw JsonException("Invalid token '" + std::string(token) + "' in input string");
}

// Length of a well-formed UTF-8 sequence (no overlongs, no surrogates, at most U+10FFFF) at s[i],
// or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    unsigned char b0 = static_cast<unsigned char>(s[i]);
    size_t n = s.size() - i;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (b0 >= 0xC2 && b0 <= 0xDF) return n >= 2 && (byte(1) & 0xC0) == 0x80 ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (n < 3 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) return 0;
        if (b0 == 0xE0 && byte(1) < 0xA0) return 0;
        if (b0 == 0xED && byte(1) >= 0xA0) return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (n < 4 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80 || (byte(3) & 0xC0) != 0x80)
            return 0;
        if (b0 == 0xF0 && byte(1) < 0x90) return 0;
        if (b0 == 0xF4 && byte(1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

// The double a fractional number text stands for, when its digits fit a double's 53-bit
// significand and its power of ten is at most 22: both are then exact, so one correctly rounded
// multiplication or division gives what from_chars gives. False when the text needs from_chars.
bool ExactFraction(std::string_view text, double& out) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = text[0] == '-';
    size_t k = negative ? 1 : 0;
    std::uint64_t m = 0;
    int digits = 0, scale = 0;
    auto isDigit = [&] { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    for (; isDigit(); ++k, ++digits) m = m * 10 + (text[k] - '0');
    if (k < text.size() && text[k] == '.') {
        for (++k; isDigit(); ++k, ++digits, --scale) m = m * 10 + (text[k] - '0');
    }
    if (digits > 19) return false;  // m may have wrapped
    if (k < text.size()) {          // the exponent: the reader has checked its form
        ++k;
        const bool down = text[k] == '-';
        if (text[k] == '+' || text[k] == '-') ++k;
        if (text.size() - k > 3) return false;
        int e = 0;
        for (; k < text.size(); ++k) e = e * 10 + (text[k] - '0');
        scale += down ? -e : e;
    }
    if (m > (std::uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
    double v = static_cast<double>(m);
    v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
    out = negative ? -v : v;
    return true;
}

// Largest reservation taken from a sibling's size; longer collections grow as usual.
constexpr int kMaxHint = 32;

class Parser {
public:
    Parser(std::string_view text, JsonReader::Fractions fractions) : _s(text), _fractions(fractions) {
        if (_s.size() >= 3 && _s.substr(0, 3) == "\xEF\xBB\xBF") _i = 3;
    }

    JTokenPtr Run();

private:
    struct Frame {
        JCollection* container;
        bool isObject;
        int state;  // see the State enum
        // Sizes of the last object and array closed directly inside this one.
        std::uint32_t objectHint = 0, arrayHint = 0;
    };
    // An object goes through Open, NeedColon, NeedValue and AfterValue, then NeedKey after a
    // comma; an array uses just Open, AfterValue and NeedValue. Open is kept apart because only
    // there may the container close without a value, which is how a trailing comma gets rejected.
    enum State { Open, NeedKey, NeedColon, NeedValue, AfterValue };

    bool AtEnd() const { return _i >= _s.size(); }
    // Does no bounds check; AtEnd() must be false.
    char Peek() const { return _s[_i]; }

    [[noreturn]] void InvalidCharacter(size_t at) const {
        std::string shown;
        // Quotes the complete UTF-8 character instead of its first byte, and U+FFFD for a
        // malformed one, so the message itself stays valid UTF-8.
        size_t len = static_cast<unsigned char>(_s[at]) >= 0x80 ? Utf8Length(_s, at) : 1;
        if (len == 0) {
            shown = "\xEF\xBF\xBD";
        } else {
            shown = std::string(_s.substr(at, len));
        }
        throw JsonException("Invalid character '" + shown + "' in input string");
    }

    // Most calls meet a token at once: only blanks and comments take the loop.
    void SkipBlanks() {
        if (_i < _s.size() && static_cast<unsigned char>(_s[_i]) > ' ' && _s[_i] != '/') return;
        SkipBlanksAndComments();
    }
    void SkipBlanksAndComments();
    // The decoded text of the string at _i (either quote): a slice of the input, or `scratch`
    // holding it when it has escapes.
    std::string_view ReadString(std::string& scratch);
    JTokenPtr ReadNumber();
    void ReadLiteral(std::string_view word);
    JTokenPtr ReadScalar();
    [[noreturn]] void Unexpected();

    std::string_view _s;
    JsonReader::Fractions _fractions;
    size_t _i = 0;
    std::string _scratch;  // decoded text of strings with escapes
};

void Parser::SkipBlanksAndComments() {
    while (_i < _s.size()) {
        char c = _s[_i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++_i;
            continue;
        }
        if (c != '/') return;
        if (_i + 1 >= _s.size()) Incomplete();
        char d = _s[_i + 1];
        if (d == '/') {
            size_t nl = _s.find('\n', _i + 2);
            _i = nl == std::string_view::npos ? _s.size() : nl + 1;
        } else if (d == '*') {
            size_t end = _s.find("*/", _i + 2);
            if (end == std::string_view::npos) Incomplete();
            _i = end + 2;
        } else {
            InvalidCharacter(_i);
        }
    }
}

// Bytes that end a plain run inside a string: both quotes, the backslash and every non-ASCII byte.
struct StopTable {
    bool stop[256];
    constexpr StopTable() : stop() {
        for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
        stop[static_cast<unsigned char>('"')] = stop[static_cast<unsigned char>('\'')] = true;
        stop[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr StopTable kStop;

std::string_view Parser::ReadString(std::string& scratch) {
    const char quote = _s[_i++];
    const unsigned char* p = reinterpret_cast<const unsigned char*>(_s.data());
    const size_t n = _s.size();
    // Characters that stand for themselves are taken as whole slices of the input; a string
    // without escapes is returned as its slice, uncopied.
    size_t run = _i;
    bool escaped = false;
    for (;;) {
        while (_i < n && !kStop.stop[p[_i]]) ++_i;
        if (AtEnd()) Incomplete();
        unsigned char c = p[_i];
        if (c == static_cast<unsigned char>(quote)) {
            std::string_view slice = _s.substr(run, _i - run);
            ++_i;
            if (!escaped) return slice;
            scratch.append(slice);
            return scratch;
        }
        if (c == '"' || c == '\'') {  // the other quote is a plain character here
            ++_i;
            continue;
        }
        if (c >= 0x80) {
            size_t len = Utf8Length(_s, _i);
            if (len == 0) {
                // A sequence cut off by the end of the text is incomplete input, not a bad byte.
                if (_s.size() - _i < 4 && c >= 0xC2 && c <= 0xF4) {
                    bool prefix = true;
                    for (size_t k = _i + 1; k < _s.size(); ++k) {
                        if ((static_cast<unsigned char>(_s[k]) & 0xC0) != 0x80) prefix = false;
                    }
                    if (prefix) Incomplete();
                }
                InvalidCharacter(_i);
            }
            _i += len;
            continue;
        }
        if (!escaped) scratch.clear();
        escaped = true;
        scratch.append(_s.data() + run, _i - run);
        std::string& out = scratch;
        // Escape.
        ++_i;
        if (AtEnd()) Incomplete();
        char e = _s[_i++];
        switch (e) {
            case '"':
                out.push_back('"');
                break;
            case '\'':
                out.push_back('\'');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                auto hex4 = [&]() -> unsigned {
                    unsigned v = 0;
                    for (int k = 0; k < 4; ++k) {
                        if (AtEnd()) Incomplete();
                        char h = _s[_i];
                        unsigned d;
                        if (h >= '0' && h <= '9') {
                            d = h - '0';
                        } else if (h >= 'a' && h <= 'f') {
                            d = h - 'a' + 10;
                        } else if (h >= 'A' && h <= 'F') {
                            d = h - 'A' + 10;
                        } else {
                            InvalidCharacter(_i);
                        }
                        v = v * 16 + d;
                        ++_i;
                    }
                    return v;
                };
                unsigned unit = hex4();
                if (unit >= 0xD800 && unit <= 0xDBFF && _i + 1 < _s.size() && _s[_i] == '\\' &&
                    _s[_i + 1] == 'u') {
                    size_t save = _i;
                    _i += 2;
                    unsigned low = hex4();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        engine::Utf16::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                        break;
                    }
                    _i = save;  // not a pair: the high surrogate stands alone
                }
                // Lone surrogates keep their unit (three-byte form) so writing gives them back.
                engine::Utf16::AppendUtf8(out, unit);
                break;
            }
            default:
                InvalidCharacter(_i - 1);
        }
        run = _i;
    }
}

JTokenPtr Parser::ReadNumber() {
    size_t start = _i;
    bool fractional = false;
    if (Peek() == '-') {
        ++_i;
        if (AtEnd()) Incomplete();
    }
    auto digits = [&]() {
        if (AtEnd()) Incomplete();
        if (Peek() < '0' || Peek() > '9') InvalidCharacter(_i);
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++_i;
    };
    if (Peek() == '0') {
        ++_i;
    } else {
        digits();
    }
    if (!AtEnd() && Peek() == '.') {
        ++_i;
        fractional = true;
        digits();
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
        ++_i;
        fractional = true;
        if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++_i;
        digits();
    }
    std::string_view text = _s.substr(start, _i - start);
    if (fractional) {
        double d = 0;
        auto r = ExactFraction(text, d) ? std::from_chars_result{text.data() + text.size(), std::errc()}
                                        : std::from_chars(text.data(), text.data() + text.size(), d);
        if (r.ec == std::errc::result_out_of_range) {
            // Underflow reads as zero. Overflow with a fraction part reads as the largest finite
            // double of its sign, so the writer's 15-digit text of a value near it
            // ("1.79769313486232E+308") reads back; without one ("1e400") it stays an error.
            if (!engine::NumberFormat::TryParseDouble(text, d)) {
                if (text.find('.') == std::string_view::npos) InvalidToken(text);
                d = text[0] == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
            }
        } else if (r.ec != std::errc()) {
            InvalidToken(text);
        }
        float f = static_cast<float>(d);
        if (std::isinf(f) || _fractions == JsonReader::Fractions::Double)
            return jdetail::MakeParsed<JDouble>(d);
        return jdetail::MakeParsed<JFloat>(f);
    }
    // Up to 18 digits cannot overflow 64 bits: accumulate them directly.
    size_t digitsStart = start + (text[0] == '-' ? 1 : 0);
    if (_i - digitsStart <= 18) {
        std::int64_t v = 0;
        for (size_t k = digitsStart; k < _i; ++k) v = v * 10 + (_s[k] - '0');
        if (text[0] == '-') v = -v;
        if (v >= INT32_MIN && v <= INT32_MAX) return jdetail::MakeParsed<JInt>(static_cast<std::int32_t>(v));
        return jdetail::MakeParsed<JLong>(v);
    }
    std::int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc()) InvalidToken(text);  // beyond 64 bits
    if (v >= INT32_MIN && v <= INT32_MAX) return jdetail::MakeParsed<JInt>(static_cast<std::int32_t>(v));
    return jdetail::MakeParsed<JLong>(v);
}

// Stops at the first letter that differs, so "trux" is reported by its x.
void Parser::ReadLiteral(std::string_view word) {
    for (char w : word) {
        if (AtEnd()) Incomplete();
        if (Peek() != w) InvalidCharacter(_i);
        ++_i;
    }
}

JTokenPtr Parser::ReadScalar() {
    char c = Peek();
    if (c == '"' || c == '\'') return jdetail::MakeParsed<JString>(std::string(ReadString(_scratch)));
    if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber();
    if (c == 't') {
        ReadLiteral("true");
        return jdetail::MakeParsed<JBool>(true);
    }
    if (c == 'f') {
        ReadLiteral("false");
        return jdetail::MakeParsed<JBool>(false);
    }
    if (c == 'n') {
        ReadLiteral("null");
        return jdetail::MakeParsed<JNull>();
    }
    return nullptr;
}

void Parser::Unexpected() {
    char c = Peek();
    if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':')
        InvalidToken(std::string_view(&_s[_i], 1));
    size_t start = _i;
    if (ReadScalar()) InvalidToken(_s.substr(start, _i - start));
    InvalidCharacter(start);
}

JTokenPtr Parser::Run() {
    SkipBlanks();
    if (AtEnd()) Incomplete();
    JTokenPtr root;
    std::vector<Frame> stack;
    stack.reserve(16);
    auto open = [&](char c) -> JTokenPtr {
        if (static_cast<int>(stack.size()) >= JsonReader::MaxDepth)
            InvalidToken(std::string_view(&_s[_i], 1));
        ++_i;
        JTokenPtr t;
        JCollection* raw;
        // Siblings usually share a shape: a new collection reserves what the last one held.
        if (c == '{') {
            auto o = jdetail::MakeParsedCollection<JObject>();
            if (!stack.empty()) o->Reserve(stack.back().objectHint);
            raw = o.get();
            t = std::move(o);
        } else {
            auto a = jdetail::MakeParsedCollection<JArray>();
            if (!stack.empty()) a->Reserve(stack.back().arrayHint);
            raw = a.get();
            t = std::move(a);
        }
        stack.push_back({raw, c == '{', Open});
        return t;
    };
    auto close = [&]() {
        ++_i;
        const Frame& f = stack.back();
        if (stack.size() > 1) {
            Frame& parent = stack[stack.size() - 2];
            const auto held = static_cast<std::uint32_t>(std::min(f.container->Count(), kMaxHint));
            (f.isObject ? parent.objectHint : parent.arrayHint) = held;
        }
        stack.pop_back();
    };
    char first = Peek();
    if (first != '{' && first != '[') Unexpected();
    root = open(first);
    std::string keyText;
    std::string_view key;  // the member name being read: a slice of the input or keyText
    while (!stack.empty()) {
        SkipBlanks();
        if (AtEnd()) Incomplete();
        Frame& f = stack.back();
        char c = Peek();
        if (f.isObject) {
            switch (f.state) {
                case Open:
                case NeedKey:
                    if (c == '}' && f.state == Open) {
                        close();
                        continue;
                    }
                    if (c != '"' && c != '\'') Unexpected();
                    key = ReadString(keyText);
                    f.state = NeedColon;
                    continue;
                case NeedColon:
                    if (c != ':') Unexpected();
                    ++_i;
                    f.state = NeedValue;
                    continue;
                case AfterValue:
                    if (c == ',') {
                        ++_i;
                        f.state = NeedKey;
                    } else if (c == '}') {
                        close();
                    } else {
                        Unexpected();
                    }
                    continue;
                default:
                    break;  // NeedValue
            }
        } else {
            if (f.state == AfterValue) {
                if (c == ',') {
                    ++_i;
                    f.state = NeedValue;
                } else if (c == ']') {
                    close();
                } else {
                    Unexpected();
                }
                continue;
            }
            if (f.state == Open && c == ']') {
                close();
                continue;
            }
        }
        // A value for the top frame.
        JCollection* parent = f.container;
        bool parentIsObject = f.isObject;
        f.state = AfterValue;
        JTokenPtr value;
        if (c == '{' || c == '[') {
            value = open(c);  // may reallocate the stack: `f` is not used after this
        } else {
            value = ReadScalar();
            if (!value) Unexpected();
        }
        if (parentIsObject) {
            static_cast<JObject*>(parent)->SetToken(key, std::move(value));
        } else {
            static_cast<JArray*>(parent)->AddToken(std::move(value));
        }
    }
    return root;
}

}  // namespace

JTokenPtr JsonReader::Read(std::string_view text, Fractions fractions) {
    return Parser(text, fractions).Run();
}

}  // namespace framework
