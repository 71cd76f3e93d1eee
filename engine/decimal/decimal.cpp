#include "engine/decimal/decimal.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

using u128 = unsigned __int128;

const u128 kMax96 = (static_cast<u128>(1) << 96) - 1;

// Doubles nearest to 10^0 .. 10^80 (literals, so each is correctly rounded).
const double kDoublePow10[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16,
    1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33,
    1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50,
    1e51, 1e52, 1e53, 1e54, 1e55, 1e56, 1e57, 1e58, 1e59, 1e60, 1e61, 1e62, 1e63, 1e64, 1e65, 1e66, 1e67,
    1e68, 1e69, 1e70, 1e71, 1e72, 1e73, 1e74, 1e75, 1e76, 1e77, 1e78, 1e79, 1e80};

// Unsigned 256-bit intermediate, little-endian 64-bit limbs.
struct U256 {
    std::uint64_t w[4] = {0, 0, 0, 0};

    static U256 From(u128 v) {
        U256 r;
        r.w[0] = static_cast<std::uint64_t>(v);
        r.w[1] = static_cast<std::uint64_t>(v >> 64);
        return r;
    }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    // The upper half of w[1] holds bits 96 to 127, so it must be clear along with the two top
    // limbs.
    bool Fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    // Loses the two top limbs, so callers establish Fits96 first.
    u128 Low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }

    // this = this * m + add; returns false on overflow past 256 bits.
    bool MulAdd(std::uint64_t m, std::uint64_t add = 0) {
        u128 carry = add;
        for (auto& limb : w) {
            // Cannot overflow: (2^64-1)^2 plus a 64-bit carry stays below 2^128.
            u128 t = static_cast<u128>(limb) * m + carry;
            limb = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        return carry == 0;
    }
    // this = this / d; returns the remainder.
    std::uint32_t DivSmall(std::uint32_t d) {
        u128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            // Long division from the top limb down. The remainder is below d, so cur / d fits in
            // 64 bits and the cast loses nothing.
            u128 cur = (rem << 64) | w[i];
            w[i] = static_cast<std::uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<std::uint32_t>(rem);
    }
    bool IsOdd() const { return (w[0] & 1) != 0; }
    void AddOne() {
        for (auto& limb : w) {
            // A limb that wraps to zero passes the carry on; the first one that does not wrap ends
            // it.
            if (++limb != 0) break;
        }
    }
};

int Compare(const U256& a, const U256& b) {
    for (int i = 3; i >= 0; --i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

// The carry out of the top limb is dropped. TryAdd passes values below 2^96 * 10^28, which is
// under 2^190, so there is none.
U256 Add(const U256& a, const U256& b) {
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        u128 t = static_cast<u128>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<std::uint64_t>(t);
        carry = t >> 64;
    }
    return r;
}

// a - b for a >= b.
U256 Sub(const U256& a, const U256& b) {
    U256 r;
    std::uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint64_t bi = b.w[i] + borrow;
        // There are two ways to borrow: b's limb plus the old borrow wraps to zero, or the limb of
        // a is smaller than what is taken from it.
        std::uint64_t nb = (bi < borrow) || (a.w[i] < bi) ? 1 : 0;
        r.w[i] = a.w[i] - bi;
        borrow = nb;
    }
    return r;
}

// Schoolbook multiplication over 64-bit halves; the full product of two 128-bit numbers fits in
// 256 bits.
U256 Mul(u128 a, u128 b) {
    std::uint64_t x[2] = {static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(a >> 64)};
    std::uint64_t y[2] = {static_cast<std::uint64_t>(b), static_cast<std::uint64_t>(b >> 64)};
    U256 r;
    for (int i = 0; i < 2; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 2; ++j) {
            u128 t = static_cast<u128>(x[i]) * y[j] + r.w[i + j] + carry;
            r.w[i + j] = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
        r.w[i + 2] = static_cast<std::uint64_t>(carry);
    }
    return r;
}

// Divides v by 10 until it fits 96 bits and scale <= 28, rounding half to even on every
// dropped digit (non-zero digits beyond the first dropped one count as "above half").
// Fails when that needs more digits than the scale holds.
bool Reduce(U256& v, int& scale) {
    // All surplus digits are counted first and rounded in one go. Dropping two digits of 3.49
    // gives 3, whereas rounding digit by digit would give 3.5 and then 4.
    int drop = 0;
    if (scale > decimal::MaxScale) drop = scale - decimal::MaxScale;
    U256 probe = v;
    // Count how many digits must go so the value fits.
    {
        int k = 0;
        U256 t = probe;
        while (!t.Fits96()) {
            t.DivSmall(10);
            ++k;
        }
        if (k > drop) drop = k;
    }
    if (drop == 0) return true;
    for (;;) {
        // Dropping more digits than the scale has would remove integer digits, so this is an
        // overflow. v may already be changed by then, which is why callers copy it out only on
        // success.
        if (drop > scale) return false;
        std::uint32_t digit = 0;
        bool sticky = false;
        for (int i = 0; i < drop; ++i) {
            // The digit left at the end is the most significant one dropped; sticky records a
            // non-zero digit below it. Dropping two digits of 2.51 sees 1, then 5 with sticky set,
            // and gives 3, while 2.50 is a true tie and stays at the even 2.
            if (digit != 0) sticky = true;
            digit = v.DivSmall(10);
        }
        scale -= drop;
        if (digit > 5 || (digit == 5 && (sticky || v.IsOdd()))) v.AddOne();
        if (v.Fits96()) return true;
        drop = 1;  // the carry reached 2^96: one more digit goes, rounded the same way
    }
}

// Multiplies by 10^by and ignores MulAdd's overflow result: with a 96-bit m and by at most 28 the
// product stays below 2^190.
U256 ScaleUp(u128 m, int by) {
    U256 r = U256::From(m);
    for (int i = 0; i < by; ++i) r.MulAdd(10);
    return r;
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string Digits(u128 m) {
    if (m == 0) return "0";
    // A 128-bit number has at most 39 decimal digits, so 40 characters are enough. They come out
    // lowest first and are reversed at the end.
    char buf[40];
    int n = 0;
    while (m != 0) {
        buf[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    }
    std::string s(buf, n);
    return std::string(s.rbegin(), s.rend());
}

// Shared float/double conversion: `digits` significant digits (7 or 15).
std::optional<decimal> FromBinary(double value, int biasedExponent, int digits) {
    if (std::isnan(value) || std::isinf(value)) return std::nullopt;
    int e = biasedExponent;
    // The value is below 2^e, so here it is under about 2.5e-29 and rounds to zero at 28 places.
    // Zero itself also leaves through this line.
    if (e < -94) return decimal();
    // The value is at least 2^(e-1), hence 2^96 or more, beyond the largest mantissa.
    if (e > 96) return std::nullopt;
    bool negative = std::signbit(value);
    double dbl = std::fabs(value);
    const int sig = digits - 1;
    const double upper = kDoublePow10[digits];
    const double lower = kDoublePow10[sig];
    // 19728 / 65536 approximates log10(2), so this estimates the power of ten that leaves `digits`
    // digits before the point. For the double 1.5, e is 1 and power is 14, giving 150000000000000,
    // which is later stripped to 15 at scale 1.
    int power = sig - ((e * 19728) >> 16);
    if (power >= 0) {
        if (power > decimal::MaxScale) power = decimal::MaxScale;
        dbl *= kDoublePow10[power];
    } else if (power != -1 || dbl >= upper) {
        dbl /= kDoublePow10[-power];
    } else {
        // The estimate asked for a division by ten, but the value already has no more than the
        // wanted digits, so it is kept as it is.
        power = 0;
    }
    // The estimate can be one digit short: 0.5 has e = 0 and power 14, giving 5e13, which is below
    // 1e14, so one more factor of ten is applied.
    if (dbl < lower && power < decimal::MaxScale) {
        dbl *= 10;
        ++power;
    }
    double rounded = std::nearbyint(dbl);  // default rounding mode: half to even
    std::uint64_t mant = static_cast<std::uint64_t>(rounded);
    if (mant == 0) return decimal();
    u128 m = mant;
    // A negative power means that integer digits were rounded off; zeros take their place, since a
    // scale cannot be negative.
    if (power < 0) {
        U256 big = ScaleUp(m, -power);
        if (!big.Fits96()) return std::nullopt;
        m = big.Low128();
        power = 0;
    } else {
        // Trailing zeros are removed so that 1.5 gets scale 1. The limit keeps the scale from
        // going below zero, so integer zeros stay.
        int strip = power < sig ? power : sig;
        while (strip > 0 && m % 10 == 0) {
            m /= 10;
            --power;
            --strip;
        }
    }
    return decimal::FromParts(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
                              static_cast<std::uint32_t>(m >> 64), negative, power);
}

}  // namespace

decimal::decimal(long long value) {
    _negative = value < 0;
    // Negating the smallest long long directly would overflow. Adding 1 first gives 2^63 - 1, and
    // the last 1 is added back in 128 bits.
    _mantissa = _negative ? static_cast<u128>(-(value + 1)) + 1 : static_cast<u128>(value);
}

decimal::decimal(unsigned long long value) : _mantissa(value) {}

std::optional<decimal> decimal::FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi,
                                          bool negative, int scale) {
    // A negative scale is refused as well as one above 28.
    if (scale < 0 || scale > MaxScale) return std::nullopt;
    decimal d;
    d._mantissa = (static_cast<u128>(hi) << 64) | (static_cast<u128>(mid) << 32) | lo;
    d._scale = static_cast<std::uint8_t>(scale);
    d._negative = negative;
    return d;
}

decimal decimal::MaxValue() {
    decimal d;
    d._mantissa = kMax96;
    return d;
}

decimal decimal::MinValue() {
    decimal d = MaxValue();
    d._negative = true;
    return d;
}

std::optional<decimal> decimal::TryFromFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Subtracting 126 instead of the usual bias of 127 gives e such that the value is f * 2^e with
    // f in [0.5, 1); 8.0 gives 4. FromBinary's range checks and estimate rely on this form.
    int e = static_cast<int>((bits >> 23) & 0xFF) - 126;
    return FromBinary(static_cast<double>(value), e, 7);
}

std::optional<decimal> decimal::TryFromDouble(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Same form as for float: the bias of 1023 less one.
    int e = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
    return FromBinary(value, e, 15);
}

decimal decimal::FromFloat(float value) {
    auto d = TryFromFloat(value);
    if (!d) throw DecimalOverflow();
    return *d;
}

decimal decimal::FromDouble(double value) {
    auto d = TryFromDouble(value);
    if (!d) throw DecimalOverflow();
    return *d;
}

// Reads digits into the mantissa until it is full, then only records how the remaining fraction
// rounds. "1." and ".5" are accepted, while a lone point or sign is not.
std::optional<decimal> decimal::Parse(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    while (n > i && IsBlank(text[n - 1])) --n;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    U256 m;
    int scale = 0;
    bool anyDigit = false, point = false, full = false;
    std::uint32_t firstDropped = 0;
    bool dropped = false, sticky = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c == '.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        anyDigit = true;
        std::uint32_t digit = static_cast<std::uint32_t>(c - '0');
        if (!full) {
            if (point && scale == MaxScale) {
                full = true;
            } else {
                U256 next = m;
                next.MulAdd(10, digit);
                if (next.Fits96()) {
                    m = next;
                    if (point) ++scale;
                    continue;
                }
                // Once one digit has been refused, none may enter later, even a smaller one that
                // would fit, because it would land in the wrong place.
                full = true;
            }
        }
        // The mantissa is full: integer digits overflow, fractional digits only round.
        if (!point) return std::nullopt;
        if (!dropped) {
            firstDropped = digit;
            dropped = true;
        } else if (digit != 0) {
            sticky = true;
        }
    }
    if (!anyDigit) return std::nullopt;
    // Half to even: a dropped 5 with only zeros after it rounds up only when the mantissa is odd.
    if (dropped && (firstDropped > 5 || (firstDropped == 5 && (sticky || m.IsOdd())))) {
        m.AddOne();
        if (!m.Fits96()) {
            // Without a fractional digit to give up, this is an overflow:
            // 79228162514264337593543950335.5 rounds up to 2^96 and is refused.
            if (scale == 0) return std::nullopt;
            std::uint32_t rem = m.DivSmall(10);  // the carry reached 2^96: drop one more digit
            --scale;
            if (rem > 5 || (rem == 5 && m.IsOdd())) m.AddOne();
        }
    }
    decimal d;
    d._mantissa = m.Low128();
    d._scale = static_cast<std::uint8_t>(scale);
    d._negative = negative;
    return d;
}

bool decimal::TryAdd(const decimal& a, const decimal& b, decimal& out) {
    // Both operands are brought to the larger scale, so 1.5 + 0.25 becomes 150 + 25 = 175 at scale
    // 2. Equal signs add the magnitudes; otherwise the smaller is subtracted from the larger,
    // whose sign the result takes.
    int scale = a._scale > b._scale ? a._scale : b._scale;
    U256 x = ScaleUp(a._mantissa, scale - a._scale);
    U256 y = ScaleUp(b._mantissa, scale - b._scale);
    U256 sum;
    bool negative;
    if (a._negative == b._negative) {
        sum = Add(x, y);
        negative = a._negative;
    } else if (Compare(x, y) >= 0) {
        sum = Sub(x, y);
        negative = a._negative;
    } else {
        sum = Sub(y, x);
        negative = b._negative;
    }
    if (!Reduce(sum, scale)) return false;
    // a and b are no longer read from here on, so out may be the same object as either, as in x =
    // x + y.
    out._mantissa = sum.Low128();
    out._scale = static_cast<std::uint8_t>(scale);
    out._negative = negative;
    return true;
}

bool decimal::TrySubtract(const decimal& a, const decimal& b, decimal& out) {
    return TryAdd(a, -b, out);
}

bool decimal::TryMultiply(const decimal& a, const decimal& b, decimal& out) {
    U256 p = Mul(a._mantissa, b._mantissa);
    // Scales add up, to at most 56, and trailing zeros stay: 1.5 * 1.50 is 15 * 150 = 2250 at
    // scale 3, or 2.250.
    int scale = a._scale + b._scale;
    if (!Reduce(p, scale)) return false;
    out._mantissa = p.Low128();
    out._scale = static_cast<std::uint8_t>(scale);
    out._negative = a._negative != b._negative;
    return true;
}

// Long division: the integer quotient of the mantissas comes first, then one digit per step while
// a remainder is left. For 1 / 8, q runs 0, 1, 12, 125 and ends with scale 3.
bool decimal::TryDivide(const decimal& a, const decimal& b, decimal& out) {
    if (b._mantissa == 0) return false;
    const u128 den = b._mantissa;
    u128 q = a._mantissa / den;
    u128 r = a._mantissa % den;
    int scale = static_cast<int>(a._scale) - static_cast<int>(b._scale);
    // One more quotient digit: q*10 + (r*10)/den; r < den < 2^96 so r*10 fits 128 bits.
    auto step = [&](u128& qq, u128& rr) -> bool {
        u128 r10 = rr * 10;
        u128 digit = r10 / den;
        // Checked before multiplying, so q never passes 96 bits.
        if (qq > (kMax96 - digit) / 10) return false;
        qq = qq * 10 + digit;
        rr = r10 % den;
        return true;
    };
    // A divisor with more places than the dividend starts below scale 0, and these steps are
    // mandatory. 1 / 0.5 divides 1 by 5 at scale -1; one step gives 2 at scale 0.
    while (scale < 0) {
        if (!step(q, r)) return false;
        ++scale;
    }
    // Stops when the result is exact, at scale 28, or when another digit would no longer fit.
    // Running out of room here only costs precision and is not an overflow.
    while (r != 0 && scale < MaxScale) {
        u128 nq = q, nr = r;
        if (!step(nq, nr)) break;
        q = nq;
        r = nr;
        ++scale;
    }
    if (r != 0) {
        // Comparing twice the remainder with the divisor tells whether the rest is above, at or
        // below half a unit; 2 / 3 therefore ends in 7.
        u128 twice = r * 2;  // r < 2^96
        if (twice > den || (twice == den && (q & 1) != 0)) {
            ++q;
            // Only the step from the largest mantissa to 2^96 gets here; one fractional digit is
            // given up to make room.
            if (q > kMax96) {
                if (scale == 0) return false;
                u128 rem = q % 10;
                q /= 10;
                --scale;
                if (rem > 5 || (rem == 5 && (q & 1) != 0)) ++q;
            }
        }
    }
    out._mantissa = q;
    out._scale = static_cast<std::uint8_t>(scale);
    out._negative = a._negative != b._negative;
    return true;
}

decimal decimal::Truncate(const decimal& value) {
    decimal d = value;
    for (int i = 0; i < value._scale; ++i) d._mantissa /= 10;
    d._scale = 0;
    return d;
}

decimal decimal::RoundAwayFromZero(const decimal& value, int decimals) {
    // A negative count acts as 0. A value with no more places than asked for is returned
    // unchanged, without padding zeros.
    if (decimals < 0) decimals = 0;
    if (value._scale <= decimals) return value;
    decimal d = value;
    std::uint32_t digit = 0;
    for (int i = value._scale; i > decimals; --i) {
        digit = static_cast<std::uint32_t>(d._mantissa % 10);
        d._mantissa /= 10;
    }
    // The last digit removed is the first one after the cut and alone decides: 2.345 to two places
    // gives 2.35, and -2.5 to none gives -3.
    if (digit >= 5) ++d._mantissa;  // cannot pass 2^96: at least one digit was dropped
    d._scale = static_cast<std::uint8_t>(decimals);
    return d;
}

std::string decimal::ToString() const {
    std::string digits = Digits(_mantissa);
    if (_scale > 0) {
        // Pads so that one digit stands before the point: mantissa 5 at scale 3 becomes "0005" and
        // then "0.005".
        if (digits.size() <= _scale) digits.insert(0, _scale + 1 - digits.size(), '0');
        digits.insert(digits.size() - _scale, 1, '.');
    }
    if (IsNegative()) digits.insert(0, 1, '-');
    return digits;
}

std::string decimal::ToString(std::string_view format) const {
    // Accepted: one or more '0'/'#' before an optional point followed by '0'/'#' places.
    size_t pointAt = format.find('.');
    std::string_view whole = format.substr(0, pointAt);
    std::string_view frac =
        pointAt == std::string_view::npos ? std::string_view() : format.substr(pointAt + 1);
    auto placeholders = [](std::string_view s) {
        for (char c : s) {
            if (c != '0' && c != '#') return false;
        }
        return true;
    };
    if (whole.empty() || !placeholders(whole) || !placeholders(frac) ||
        (pointAt != std::string_view::npos && frac.empty())) {
        return ToString();
    }
    int maxPlaces = static_cast<int>(frac.size());
    int minPlaces = 0;
    for (size_t i = 0; i < frac.size() && frac[i] == '0'; ++i) ++minPlaces;
    int minWhole = 0;
    for (size_t i = whole.size(); i > 0 && whole[i - 1] == '0'; --i) ++minWhole;
    decimal r = RoundAwayFromZero(*this, maxPlaces);
    std::string digits = Digits(r._mantissa);
    int scale = r._scale;
    std::string intPart, fracPart;
    if (static_cast<int>(digits.size()) > scale) {
        intPart = digits.substr(0, digits.size() - scale);
        fracPart = digits.substr(digits.size() - scale);
    } else {
        intPart = "0";
        fracPart = std::string(scale - digits.size(), '0') + digits;
    }
    while (static_cast<int>(fracPart.size()) < minPlaces) fracPart.push_back('0');
    while (static_cast<int>(fracPart.size()) > minPlaces && !fracPart.empty() && fracPart.back() == '0') {
        fracPart.pop_back();
    }
    if (intPart == "0" && minWhole == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < minWhole) intPart.insert(0, 1, '0');
    std::string out = intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    if (r.IsNegative()) out.insert(0, 1, '-');
    return out;
}

double decimal::ToDouble() const {
    // Goes through the decimal text because from_chars rounds once to the nearest double, whereas
    // converting the mantissa and then dividing could round twice.
    std::string s = ToString();
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

float decimal::ToFloat() const {
    return static_cast<float>(ToDouble());
}

std::optional<long long> decimal::TryToInt64() const {
    u128 m = Truncate(*this)._mantissa;
    const u128 limit = static_cast<u128>(1) << 63;
    if (IsNegative()) {
        if (m > limit) return std::nullopt;
        // 2^63 is valid only as a negative number and has no positive long long to negate, so it
        // is returned directly.
        return m == limit ? INT64_MIN : -static_cast<long long>(m);
    }
    if (m >= limit) return std::nullopt;
    return static_cast<long long>(m);
}

decimal decimal::operator-() const {
    decimal d = *this;
    d._negative = !d._negative;
    return d;
}

decimal operator+(const decimal& a, const decimal& b) {
    decimal r;
    if (!decimal::TryAdd(a, b, r)) throw DecimalOverflow();
    return r;
}

decimal operator-(const decimal& a, const decimal& b) {
    decimal r;
    if (!decimal::TrySubtract(a, b, r)) throw DecimalOverflow();
    return r;
}

decimal operator*(const decimal& a, const decimal& b) {
    decimal r;
    if (!decimal::TryMultiply(a, b, r)) throw DecimalOverflow();
    return r;
}

decimal operator/(const decimal& a, const decimal& b) {
    // Tested first because TryDivide gives the same false for a zero divisor and for an overflow.
    if (b.IsZero()) throw DecimalDivideByZero();
    decimal r;
    if (!decimal::TryDivide(a, b, r)) throw DecimalOverflow();
    return r;
}

std::strong_ordering operator<=>(const decimal& a, const decimal& b) {
    bool an = a.IsNegative(), bn = b.IsNegative();
    if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
    int scale = a._scale > b._scale ? a._scale : b._scale;
    int c = Compare(ScaleUp(a._mantissa, scale - a._scale), ScaleUp(b._mantissa, scale - b._scale));
    if (an) c = -c;
    return c < 0   ? std::strong_ordering::less
           : c > 0 ? std::strong_ordering::greater
                   : std::strong_ordering::equal;
}

std::size_t decimal::Hash() const {
    u128 m = _mantissa;
    int s = _scale;
    while (s > 0 && m % 10 == 0) {
        m /= 10;
        --s;
    }
    std::uint64_t h =
        static_cast<std::uint64_t>(m) ^ (static_cast<std::uint64_t>(m >> 64) * 0x9E3779B97F4A7C15ULL);
    h ^= static_cast<std::uint64_t>(s) << 56;
    if (IsNegative()) h = ~h;
    return static_cast<std::size_t>(h);
}

}  // namespace engine
