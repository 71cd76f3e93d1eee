#include "engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The result is a view into the caller's text and lives no longer than it; text made only of
// blanks gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Significant digits of |v| rounded half away from zero to `precision` digits (trailing zeros
// removed) and the decimal exponent of the first digit. v is finite and non-zero.
void RoundedDigits(double v, int precision, std::string& digits, int& exponent) {
    v = std::fabs(v);
    auto split = [&](std::string_view t, std::string& mant, int& exp) {
        size_t e = t.find('e');
        mant.clear();
        for (size_t i = 0; i < e; ++i) {
            if (t[i] != '.') mant.push_back(t[i]);
        }
        exp = 0;
        std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), exp);
    };
    char buf[1100];
    std::string mant;
    // One digit more than wanted, correctly rounded, decides the rounding unless that digit reads
    // 5 (a tie, or a rounded 4x/5x); then 31 digits decide, and only "5" followed by zeros at the
    // cut (a true tie or a rounded-up 4999…) needs the exact expansion.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
    split(std::string_view(buf, res.ptr - buf), mant, exponent);
    if (mant[precision] == '5') {
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 30);
        split(std::string_view(buf, res.ptr - buf), mant, exponent);
        bool suspicious =
            mant[precision] == '5' && mant.find_first_not_of('0', precision + 1) == std::string::npos;
        if (suspicious) {
            res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 1070);
            split(std::string_view(buf, res.ptr - buf), mant, exponent);
        }
    }
    bool up = mant[precision] >= '5';
    mant.resize(precision);
    if (up) {
        int i = precision - 1;
        while (i >= 0 && mant[i] == '9') mant[i--] = '0';
        if (i < 0) {
            mant.insert(mant.begin(), '1');
            mant.pop_back();
            ++exponent;
        } else {
            ++mant[i];
        }
    }
    while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
    digits = mant;
}

// Fast path: the shortest round-trip digits equal the correctly rounded `precision` digits when
// they are no longer and the value's unit in the last place is below the spacing of that digit
// grid (so no other grid point is nearer and no tie can arise). Doubles always meet the spacing
// condition at 15 digits; floats at 7 digits do in most binades.
bool ShortestDigits(double v, int precision, std::string& digits, int& exponent) {
    char buf[48];
    std::to_chars_result res;
    const bool single = precision == 7;
    if (single) {
        res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(std::fabs(v)),
                            std::chars_format::scientific);
    } else if (precision == 15 && std::fpclassify(v) == FP_NORMAL) {
        res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    } else {
        return false;
    }
    std::string_view t(buf, res.ptr - buf);
    size_t e = t.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i) {
        if (t[i] != '.') digits.push_back(t[i]);
    }
    if (static_cast<int>(digits.size()) > precision) return false;
    exponent = 0;
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0), t.data() + t.size(), exponent);
    if (single) {
        const float f = static_cast<float>(std::fabs(v));
        const double ulp =
            std::fpclassify(f) == FP_SUBNORMAL ? std::ldexp(1.0, -149) : std::ldexp(1.0, std::ilogb(f) - 23);
        const double grid = std::pow(10.0, exponent - (precision - 1));
        if (!(ulp < grid * 0.999)) return false;
    }
    return true;
}

std::string GeneralText(double v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to 0 and prints without a sign. Zero has to leave here
    // because the digit routines need a non-zero value.
    if (v == 0) return "0";
    // Whole numbers below 10^precision print as their digits.
    const double wholeLimit = precision >= 17 ? 1e17 : precision >= 15 ? 1e15 : precision >= 9 ? 1e9 : 1e7;
    // The largest limit is 1e17, so the cast to long long cannot overflow. As a float, 1234567
    // prints here, while 12345678 goes on and becomes "1.234568E+07".
    if (v == std::trunc(v) && std::fabs(v) < wholeLimit) {
        char ibuf[24];
        auto r = std::to_chars(ibuf, ibuf + sizeof ibuf, static_cast<long long>(v));
        return std::string(ibuf, r.ptr - ibuf);
    }
    std::string digits;
    int exp = 0;
    if (!ShortestDigits(v, precision, digits, exp)) RoundedDigits(v, precision, digits, exp);
    std::string out = v < 0 ? "-" : "";
    // The exponent form starts when the integer part needs more digits than precision or the first
    // digit lies beyond the fourth decimal: 0.0001 stays fixed, 0.00001 becomes "1E-05".
    if (exp + 1 > precision || exp + 1 < -3) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exp < 0 ? '-' : '+';
        int a = exp < 0 ? -exp : exp;
        if (a < 10) out += '0';
        out += std::to_string(a);
    } else if (exp >= 0) {
        // Trailing zeros were removed from the digits, so the integer part may need them back:
        // "12" with exponent 3 gives "1200".
        if (static_cast<int>(digits.size()) <= exp + 1) {
            out += digits;
            out.append(exp + 1 - digits.size(), '0');
        } else {
            // Here the point falls inside the digits: "1234" with exponent 1 gives "12.34".
            out.append(digits, 0, exp + 1);
            out += '.';
            out.append(digits, exp + 1);
        }
    } else {
        out += "0.";
        // The zeros between the point and the first digit are restored: "5" with exponent -3 gives
        // "0.005".
        out.append(-exp - 1, '0');
        out += digits;
    }
    return out;
}

}  // namespace

std::string NumberFormat::General(float value) {
    return GeneralText(static_cast<double>(value), 7);
}
std::string NumberFormat::General(double value) {
    return GeneralText(value, 15);
}

// Seven digits are kept when they read back as the same float; nine are enough to tell any two
// floats apart. 16777216 shortens to "1.677722E+07", which reads back as 16777220, so the result
// is "16777216".
std::string NumberFormat::RoundTrip(float value) {
    std::string s = GeneralText(value, 7);
    float back = 0;
    if (TryParseFloat(s, back) && (back == value || (std::isnan(back) && std::isnan(value))) &&
        std::signbit(back) == std::signbit(value)) {
        return s;
    }
    return GeneralText(value, 9);
}

// Works like the float version with 15 and 17 digits: 0.1 + 0.2 shortens to "0.3", a different
// double, so it prints as "0.30000000000000004".
std::string NumberFormat::RoundTrip(double value) {
    std::string s = GeneralText(value, 15);
    double back = 0;
    if (TryParseDouble(s, back) && (back == value || (std::isnan(back) && std::isnan(value))) &&
        std::signbit(back) == std::signbit(value)) {
        return s;
    }
    return GeneralText(value, 17);
}

std::string NumberFormat::Integer(long long value) {
    return std::to_string(value);
}

// Reads the sign separately and the rest as an unsigned magnitude, which has room for the lowest
// value. A second sign, a lone sign or trailing characters fail.
template <typename T>
static bool ParseInteger(std::string_view text, T& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    using U = std::make_unsigned_t<T>;
    U magnitude = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    const U limit = static_cast<U>(std::numeric_limits<T>::max());
    if (negative) {
        if (magnitude > limit + 1) return false;
        // The lowest value has no positive counterpart, so it is assigned directly. For 32 bits
        // "-2147483648" has magnitude limit + 1 and is accepted, while "2147483648" is refused.
        out = magnitude == limit + 1 ? std::numeric_limits<T>::min() : -static_cast<T>(magnitude);
    } else {
        if (magnitude > limit) return false;
        out = static_cast<T>(magnitude);
    }
    return true;
}

bool NumberFormat::TryParseInt32(std::string_view text, std::int32_t& out) {
    return ParseInteger(text, out);
}
bool NumberFormat::TryParseInt64(std::string_view text, std::int64_t& out) {
    return ParseInteger(text, out);
}

bool NumberFormat::TryParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    // The special words are case-sensitive, and NaN takes no sign because it is tested before the
    // sign is removed.
    if (text == "NaN") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text == "Infinity") {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // Only digits, one point and one exponent: from_chars alone would also take "inf" or "nan".
    size_t i = 0, n = text.size();
    // This scan checks the syntax and records where the first non-zero digit lies, which later
    // tells overflow from underflow. ".5" and "5." have a digit and pass; a lone point does not.
    size_t mantDigits = 0;
    long long intSig = 0;     // integer digits from the first non-zero one on
    long long fracZeros = 0;  // zeros after the point before the first non-zero digit
    bool seenNonZero = false, point = false;
    for (; i < n && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i) {
        char c = text[i];
        if (c == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        ++mantDigits;
        if (!point) {
            if (seenNonZero || c != '0') {
                seenNonZero = true;
                ++intSig;
            }
        } else if (!seenNonZero) {
            if (c == '0') {
                ++fracZeros;
            } else {
                seenNonZero = true;
            }
        }
    }
    // Power of ten of the first non-zero digit before the exponent is applied: "1234" gives 3,
    // "0.05" gives -2.
    const long long leadExp = intSig > 0 ? intSig - 1 : -(fracZeros + 1);
    if (mantDigits == 0) return false;
    long long expPart = 0;
    if (i < n) {
        if (text[i] != 'e' && text[i] != 'E') return false;
        size_t j = i + 1;
        bool eneg = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) eneg = text[j++] == '-';
        // An exponent mark without digits is an error here; from_chars would read the number
        // before it and stop.
        if (j >= n) return false;
        for (; j < n; ++j) {
            if (text[j] < '0' || text[j] > '9') return false;
            // Further digits are ignored once the value reaches 100000000, so a very long exponent
            // cannot overflow but still counts as huge.
            if (expPart < 100000000) expPart = expPart * 10 + (text[j] - '0');
        }
        if (eneg) expPart = -expPart;
    }
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + n, v);
    // from_chars reports both directions with the same code and leaves v unset. "1e400" has a
    // positive total exponent and fails; "1e-400" has a negative one and reads as 0.
    if (ec == std::errc::result_out_of_range) {
        if (!seenNonZero) {
            v = 0;
        } else if (leadExp + expPart > 0) {
            return false;  // overflow
        } else {
            v = 0;  // underflow reads as zero
        }
    } else if (ec != std::errc() || ptr != text.data() + n) {
        return false;
    }
    out = negative ? -v : v;
    return true;
}

bool NumberFormat::TryParseFloat(std::string_view text, float& out) {
    double d = 0;
    if (!TryParseDouble(text, d)) return false;
    float f = static_cast<float>(d);
    // A finite double too large for a float, such as 1e39, becomes infinite in the cast and is
    // refused. The text "Infinity" is already infinite as a double and passes.
    if (std::isinf(f) && !std::isinf(d)) return false;
    out = f;
    return true;
}

bool NumberFormat::TryParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    // Only the input is folded to lower case, and only for A to Z, so word has to be given in
    // lower case.
    auto same = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (same("true")) {
        out = true;
        return true;
    }
    if (same("false")) {
        out = false;
        return true;
    }
    return false;
}

namespace {

// Widest "D" padding a placeholder may ask for: texts come from downloaded tables, and a width of
// a billion digits would allocate that much for one label.
constexpr int MAX_PADDING = 99;

// False when a "Dn" format asks for more than MAX_PADDING digits (or a width that overflows).
bool PaddingInRange(std::string_view format) {
    if (format.size() < 2 || (format[0] != 'D' && format[0] != 'd')) return true;
    int width = 0;
    auto [ptr, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), width);
    if (ec == std::errc::result_out_of_range) return false;
    return ptr == format.data() + 1 || width <= MAX_PADDING;
}

}  // namespace

std::string FormatArg::Text(std::string_view format) const {
    struct Visitor {
        std::string_view format;
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string Padded(std::string digits, bool negative) const {
            int width = 0;
            if (format.size() > 1 && (format[0] == 'D' || format[0] == 'd')) {
                std::from_chars(format.data() + 1, format.data() + format.size(), width);
            }
            if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
            return negative ? "-" + digits : digits;
        }
        std::string operator()(long long v) const {
            unsigned long long m =
                v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            return Padded(std::to_string(m), v < 0);
        }
        std::string operator()(unsigned long long v) const { return Padded(std::to_string(v), false); }
        std::string operator()(float v) const { return NumberFormat::General(v); }
        std::string operator()(double v) const { return NumberFormat::General(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const decimal& v) const {
            return format.empty() ? v.ToString() : v.ToString(format);
        }
    };
    return std::visit(Visitor{format}, _value);
}

std::string NumberFormat::Format(std::string_view composite, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(composite.size() + 16);
    size_t i = 0, n = composite.size();
    bool logged = false;
    auto bad = [&](std::string_view what) {
        if (!logged) Log::Error("format text \"" + std::string(composite) + "\": " + std::string(what));
        logged = true;
    };
    while (i < n) {
        char c = composite[i];
        if (c == '}') {
            if (i + 1 < n && composite[i + 1] == '}') ++i;
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && composite[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = composite.find('}', i + 1);
        if (close == std::string_view::npos) {
            bad("unclosed placeholder");
            out.append(composite.substr(i));
            break;
        }
        std::string_view inner = composite.substr(i + 1, close - i - 1);
        std::string_view format;
        size_t colon = inner.find(':');
        if (colon != std::string_view::npos) {
            format = inner.substr(colon + 1);
            inner = inner.substr(0, colon);
        }
        size_t index = 0;
        auto [ptr, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
        if (inner.empty() || ec != std::errc() || ptr != inner.data() + inner.size() ||
            index >= args.size()) {
            bad("no argument for {" + std::string(inner) + "}");
            out.append(composite.substr(i, close - i + 1));
        } else if (!PaddingInRange(format)) {
            bad("padding of {" + std::string(inner) + ":" + std::string(format) + "} is above " +
                std::to_string(MAX_PADDING));
            out.append(composite.substr(i, close - i + 1));
        } else {
            out += (args.begin() + index)->Text(format);
        }
        i = close + 1;
    }
    return out;
}

}  // namespace engine
