#include "framework/localization/LanguageEnum.h"

#include <cctype>
#include <charconv>

namespace framework {

const std::array<LanguageEnum, 6>& AllLanguages() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<LanguageEnum, 6> all = {LanguageEnum::unkonwn, LanguageEnum::zh,
                                                    LanguageEnum::zht,     LanguageEnum::en,
                                                    LanguageEnum::fr,      LanguageEnum::vi};
    return all;
}

std::string LanguageName(LanguageEnum lang) {
    switch (lang) {
        case LanguageEnum::unkonwn:
            return "unkonwn";
        case LanguageEnum::zh:
            return "zh";
        case LanguageEnum::zht:
            return "zht";
        case LanguageEnum::en:
            return "en";
        case LanguageEnum::fr:
            return "fr";
        case LanguageEnum::vi:
            return "vi";
    }
    return std::to_string(static_cast<int32_t>(lang));
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (ignoreCase) {
            // The cast matters because tolower is undefined for negative char values.
            x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
            y = static_cast<char>(std::tolower(static_cast<unsigned char>(y)));
        }
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Tries names first, then numbers: " ZH " with ignoreCase gives zh, and "1001" gives zht.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    for (LanguageEnum lang : AllLanguages()) {
        if (SameText(text, LanguageName(lang), ignoreCase)) return lang;
    }
    std::string_view digits = text;
    // from_chars does not accept a leading plus sign.
    if (digits.front() == '+') digits.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Refuses overflow, and also trailing text: "1000x" stops before its end.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // A number that parses, such as 1234, still has to match a defined value.
    for (LanguageEnum lang : AllLanguages()) {
        if (static_cast<int32_t>(lang) == value) return lang;
    }
    return std::nullopt;
}

}  // namespace framework
