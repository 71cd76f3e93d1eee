#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/text/NumberFormat.h"

namespace framework {

// Short forms of the dictionary lookup and the line-break helpers of the text tables.
class LocalizedUtil {
public:
    // LocalizedDict::Localized(str) with no arguments: the text, or the key when it has none.
    static std::string ToLocalized(std::string_view str);
    static std::string t(std::string_view str) { return ToLocalized(str); }
    static std::string T(std::string_view str) { return ToLocalized(str); }
    // The same with "{0}"-style arguments.
    static std::string ToLocalized(std::string_view str, std::initializer_list<engine::FormatArg> p);
    static std::string t(std::string_view str, std::initializer_list<engine::FormatArg> p) {
        return ToLocalized(str, p);
    }
    template <typename A, typename... Rest>
    static std::string t(std::string_view str, const A& first, const Rest&... rest) {
        return ToLocalized(str, {engine::FormatArg(first), engine::FormatArg(rest)...});
    }

    // "\r\n", then a lone "\r", then a lone "\n" become "$$$".
    static std::string ReplaceNewLine(std::string_view str);
    // Every "$$$" becomes "\r\n".
    static std::string RecoverNewLine(std::string_view str);
    // True when the UTF-8 text holds a character in U+4E00..U+9FA5.
    static bool ContainChinese(std::string_view str);
};

}  // namespace framework
