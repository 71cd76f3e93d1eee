#pragma once
#include <string>
#include <string_view>

namespace engine {

// Conversions between UTF-8 text and UTF-16 code units. Lone surrogate units travel as their
// three-byte form (as the JSON reader stores them), so any unit sequence survives a round trip.
class Utf16 {
public:
    // Malformed bytes become U+FFFD.
    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view units);
    // Appends one code point (surrogate values included) in its UTF-8 form.
    static void AppendUtf8(std::string& out, unsigned codePoint);
};

}  // namespace engine
