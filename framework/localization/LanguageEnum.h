#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The languages of the game; the names are the resource folders and the stored setting.
enum class LanguageEnum : int32_t {
    unkonwn = 0,
    zh = 1000,
    zht = 1001,
    en = 2000,
    fr = 3000,
    vi = 4000,
};

// Every defined language, unkonwn first.
const std::array<LanguageEnum, 6>& AllLanguages();
// The value's name ("zh"); the decimal number for a value outside the enum.
std::string LanguageName(LanguageEnum lang);
// A name or a decimal number of a defined value, surrounding blanks ignored; none otherwise.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase);

}  // namespace framework
