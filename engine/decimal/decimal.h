#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Thrown by the decimal operators when a result does not fit 96 bits at scale 0.
class DecimalOverflow : public std::overflow_error {
public:
    DecimalOverflow() : std::overflow_error("Value was either too large or too small for a Decimal.") {}
};

// Thrown by decimal division by zero.
class DecimalDivideByZero : public std::domain_error {
public:
    DecimalDivideByZero() : std::domain_error("Attempted to divide by zero.") {}
};

// Base-10 money value: sign, 96-bit unsigned mantissa m and scale s in 0..28, value = ±m / 10^s.
// The scale is part of the value: 1.5 and 1.50 compare equal but print differently.
class decimal {
public:
    static constexpr int MaxScale = 28;

    // Zero at scale 0.
    constexpr decimal() = default;
    // Exact integer values at scale 0.
    decimal(int value) : decimal(static_cast<long long>(value)) {}
    decimal(long value) : decimal(static_cast<long long>(value)) {}
    decimal(long long value);
    decimal(unsigned long long value);

    // Builds a value from its parts; nothing when the scale exceeds 28.
    static std::optional<decimal> FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi,
                                            bool negative, int scale);
    // 79228162514264337593543950335 and its negation.
    static decimal MaxValue();
    static decimal MinValue();

    // A float rounded to 7 significant digits; nothing on overflow, NaN or infinity.
    static std::optional<decimal> TryFromFloat(float value);
    // A double rounded to 15 significant digits; nothing on overflow, NaN or infinity.
    static std::optional<decimal> TryFromDouble(double value);
    // As TryFromFloat/TryFromDouble; throws DecimalOverflow where those give nothing.
    static decimal FromFloat(float value);
    static decimal FromDouble(double value);

    // Invariant number text: blanks around, a leading sign, one point, no exponent or grouping.
    // Digits beyond 96 bits or scale 28 round half to even; nothing on a format error or overflow.
    static std::optional<decimal> Parse(std::string_view text);

    // Exact arithmetic rounded half to even to fit; false (out untouched) on overflow or division by 0.
    static bool TryAdd(const decimal& a, const decimal& b, decimal& out);
    static bool TrySubtract(const decimal& a, const decimal& b, decimal& out);
    static bool TryMultiply(const decimal& a, const decimal& b, decimal& out);
    static bool TryDivide(const decimal& a, const decimal& b, decimal& out);

    // Drops the fractional digits toward zero; scale 0.
    static decimal Truncate(const decimal& value);
    // Rounds half away from zero to `decimals` (0..28) fractional digits.
    static decimal RoundAwayFromZero(const decimal& value, int decimals);

    // Invariant text: digits with the point `Scale()` places from the right, trailing zeros kept,
    // never an exponent, zero never negative.
    std::string ToString() const;
    // Custom numeric format "0", "0.0…0" or with '#' optional places ("0.##"), rounding half away
    // from zero; a result that rounds to zero carries no sign. Any other format gives ToString().
    std::string ToString(std::string_view format) const;

    // Nearest double; the value truncated to a 64-bit integer (nothing when out of range).
    double ToDouble() const;
    float ToFloat() const;
    std::optional<long long> TryToInt64() const;

    int Scale() const { return _scale; }
    bool IsNegative() const { return _negative && !IsZero(); }
    bool IsZero() const { return _mantissa == 0; }
    unsigned __int128 Mantissa() const { return _mantissa; }

    decimal operator-() const;
    // Throw DecimalOverflow or DecimalDivideByZero where the Try forms fail.
    friend decimal operator+(const decimal& a, const decimal& b);
    friend decimal operator-(const decimal& a, const decimal& b);
    friend decimal operator*(const decimal& a, const decimal& b);
    friend decimal operator/(const decimal& a, const decimal& b);
    decimal& operator+=(const decimal& b) { return *this = *this + b; }
    decimal& operator-=(const decimal& b) { return *this = *this - b; }
    decimal& operator*=(const decimal& b) { return *this = *this * b; }
    decimal& operator/=(const decimal& b) { return *this = *this / b; }

    // Numeric comparison: the scale does not take part, -0 equals 0.
    friend std::strong_ordering operator<=>(const decimal& a, const decimal& b);
    friend bool operator==(const decimal& a, const decimal& b) { return (a <=> b) == 0; }

    // Hash that follows numeric equality.
    std::size_t Hash() const;

private:
    unsigned __int128 _mantissa = 0;  // < 2^96
    std::uint8_t _scale = 0;
    bool _negative = false;
};

// The house style spelling of the money type.
using Decimal = decimal;

}  // namespace engine

template <>
struct std::hash<engine::decimal> {
    std::size_t operator()(const engine::decimal& d) const noexcept { return d.Hash(); }
};
