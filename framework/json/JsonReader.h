#pragma once
#include <string_view>

#include "framework/json/JToken.h"

namespace framework {

// The lenient JSON reader behind JToken::Parse. Accepts // and /* */ comments, single-quoted
// strings and a leading UTF-8 byte-order mark; the top must be an object or an array and text after
// it is not examined. Numbers with '.', 'e' or 'E' become JFloat when they fit a float, else JDouble;
// other numbers JInt, else JLong. A repeated member keeps its first position and the last value.
// Iterative, so hostile input cannot exhaust the stack; nesting deeper than MaxDepth is rejected.
// Further leniencies, kept on purpose because stored texts may rely on them: raw control characters
// inside strings, form feed and vertical tab as blanks, \' in strings of either quote, and the
// other quote as a plain character. Underflow reads as zero; a number beyond the double range reads
// as the largest finite double of its sign when it has a fraction part (so the writer's
// "1.79769313486232E+308" reads back) and is rejected without one ("1e400").
// Throws JsonException: "Invalid token '…' in input string", "Invalid character '…' in input
// string" or "Input doesn't evaluate to proper JSON text".
class JsonReader {
public:
    // Deepest accepted nesting of objects and arrays.
    static constexpr int MaxDepth = 512;
    // How numbers with '.', 'e' or 'E' are kept: the game's form (JFloat when it fits a float), or
    // always JDouble for texts whose numbers are read at double precision (the driver's commands).
    enum class Fractions { FloatWhenItFits, Double };
    static JTokenPtr Read(std::string_view text, Fractions fractions = Fractions::FloatWhenItFits);
};

}  // namespace framework
