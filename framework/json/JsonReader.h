#pragma once
#include <string_view>

#include "framework/json/JToken.h"

namespace framework {

// The lenient JSON reader behind JToken::Parse. Accepts // and /* */ comments, single-quoted
// strings and a leading UTF-8 byte-order mark; the top must be an object or an array and text after
// it is not examined. Numbers with '.', 'e' or 'E' become JFloat when they fit a float, else JDouble;
// other numbers JInt, else JLong. A repeated member keeps its first position and the last value.
// Iterative, so hostile input cannot exhaust the stack; nesting deeper than MaxDepth is rejected.
// Throws JsonException: "Invalid token '…' in input string", "Invalid character '…' in input
// string" or "Input doesn't evaluate to proper JSON text".
class JsonReader {
public:
    static constexpr int MaxDepth = 512;
    // How numbers with '.', 'e' or 'E' are kept: the game's form (JFloat when it fits a float), or
    // always JDouble for texts whose numbers are read at double precision (the driver's commands).
    enum class Fractions { FloatWhenItFits, Double };
    static JTokenPtr Read(std::string_view text, Fractions fractions = Fractions::FloatWhenItFits);
};

}  // namespace framework
