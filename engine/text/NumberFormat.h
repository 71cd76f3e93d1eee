#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "engine/decimal/decimal.h"

namespace engine {

// One argument of a composite "{0}" text, kept with its type so it is written in its own form.
class FormatArg {
public:
    FormatArg(bool v) : _value(v) {}
    FormatArg(int v) : _value(static_cast<long long>(v)) {}
    FormatArg(long v) : _value(static_cast<long long>(v)) {}
    FormatArg(long long v) : _value(v) {}
    FormatArg(unsigned v) : _value(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long v) : _value(static_cast<unsigned long long>(v)) {}
    FormatArg(unsigned long long v) : _value(v) {}
    FormatArg(float v) : _value(v) {}
    FormatArg(double v) : _value(v) {}
    FormatArg(const char* v) : _value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : _value(std::string(v)) {}
    FormatArg(const std::string& v) : _value(v) {}
    FormatArg(const decimal& v) : _value(v) {}

    // The argument's text: general number forms, "True"/"False"; `format` is a decimal custom
    // format ("0.00"), "D<n>" for integers, or empty.
    std::string Text(std::string_view format) const;

private:
    std::variant<bool, long long, unsigned long long, float, double, std::string, decimal> _value;
};

// Invariant number texts and parses (a point, no grouping), as stored and sent by the game.
class NumberFormat {
public:
    // General format: 7 significant digits for a float, 15 for a double, trailing zeros removed;
    // exponent form "d[.ddd]E±XX" when the decimal exponent + 1 exceeds the precision or is < -3.
    static std::string General(float value);
    static std::string General(double value);
    // Round-trip form: the general text when it reads back identically, else 9 (float) or 17
    // (double) significant digits.
    static std::string RoundTrip(float value);
    static std::string RoundTrip(double value);
    // Decimal digits with a leading '-' when negative.
    static std::string Integer(long long value);

    // Integer parse: blanks (space, tab..CR) around, an optional sign, digits; false on overflow.
    static bool TryParseInt32(std::string_view text, std::int32_t& out);
    static bool TryParseInt64(std::string_view text, std::int64_t& out);
    // Float parse: blanks around, sign, digits with one point, exponent; "NaN", "Infinity" and
    // "-Infinity". False when the text does not parse or the magnitude is out of range.
    static bool TryParseDouble(std::string_view text, double& out);
    static bool TryParseFloat(std::string_view text, float& out);
    // "true" or "false" in any letter case, blanks around allowed.
    static bool TryParseBool(std::string_view text, bool& out);

    // Composite text: "{n}" and "{n:format}" take argument n, "{{" and "}}" are literal braces.
    // A placeholder that names no argument or is malformed stays as written and logs an error.
    static std::string Format(std::string_view composite, std::initializer_list<FormatArg> args);
    template <typename... Args>
    static std::string Format(std::string_view composite, const Args&... args) {
        return Format(composite, std::initializer_list<FormatArg>{FormatArg(args)...});
    }
};

}  // namespace engine
