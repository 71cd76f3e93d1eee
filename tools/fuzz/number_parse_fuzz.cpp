// libFuzzer target for the number readers of stored and sent texts: NumberFormat's integer, float
// and bool parses, decimal::Parse and the composite format reader. Whatever parses must print back
// to a text that parses to the same value.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/decimal/decimal.h"
#include "engine/text/NumberFormat.h"
#include "tools/fuzz/FuzzSupport.h"

using engine::decimal;
using engine::NumberFormat;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::Text(data, size);

    std::int32_t i32 = 0;
    if (NumberFormat::TryParseInt32(text, i32)) {
        std::int32_t back = 0;
        if (!NumberFormat::TryParseInt32(NumberFormat::Integer(i32), back) || back != i32) fuzz::Fail();
    }
    std::int64_t i64 = 0;
    if (NumberFormat::TryParseInt64(text, i64)) {
        std::int64_t back = 0;
        if (!NumberFormat::TryParseInt64(NumberFormat::Integer(i64), back) || back != i64) fuzz::Fail();
    }
    double d = 0;
    if (NumberFormat::TryParseDouble(text, d) && std::isfinite(d)) {
        double back = 0;
        if (!NumberFormat::TryParseDouble(NumberFormat::RoundTrip(d), back) || back != d) fuzz::Fail();
        (void)NumberFormat::General(d);
        (void)decimal::TryFromDouble(d);
    }
    float f = 0;
    if (NumberFormat::TryParseFloat(text, f) && std::isfinite(f)) {
        float back = 0;
        if (!NumberFormat::TryParseFloat(NumberFormat::RoundTrip(f), back) || back != f) fuzz::Fail();
        (void)decimal::TryFromFloat(f);
    }
    bool b = false;
    (void)NumberFormat::TryParseBool(text, b);

    if (std::optional<decimal> m = decimal::Parse(text)) {
        std::optional<decimal> back = decimal::Parse(m->ToString());
        if (!back || *back != *m || back->Scale() != m->Scale()) fuzz::Fail();
        (void)m->ToString("0.##");
        (void)m->ToDouble();
        (void)m->TryToInt64();
        decimal sum;
        (void)decimal::TryAdd(*m, *m, sum);
        (void)decimal::TryMultiply(*m, *m, sum);
        (void)decimal::TryDivide(decimal(1), *m, sum);
        (void)decimal::RoundAwayFromZero(*m, 2);
    }

    // The text as a composite format with one argument of each kind, and as a decimal format.
    (void)NumberFormat::Format(text, 42, 1.5, "x", decimal(7));
    (void)decimal(12345).ToString(text);
    return 0;
}
