#include "framework/localization/LocalizedUtil.h"

#include "framework/localization/LocalizedDict.h"

namespace framework {

std::string LocalizedUtil::ToLocalized(std::string_view str) {
    return LocalizedDict::Ins().Localized(str);
}

std::string LocalizedUtil::ToLocalized(std::string_view str, std::initializer_list<engine::FormatArg> p) {
    return LocalizedDict::Ins().Localized(str, p);
}

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continuing after the inserted text keeps a replacement that contains the search text
        // from being replaced again without end. The search text must not be empty.
        pos += to.size();
    }
    return text;
}

}  // namespace

std::string LocalizedUtil::ReplaceNewLine(std::string_view str) {
    // The pair has to go first. Otherwise "a\r\nb" would get one mark for each character and turn
    // into two breaks.
    std::string s = ReplaceAll(std::string(str), "\r\n", "$$$");
    s = ReplaceAll(std::move(s), "\r", "$$$");
    return ReplaceAll(std::move(s), "\n", "$$$");
}

std::string LocalizedUtil::RecoverNewLine(std::string_view str) {
    return ReplaceAll(std::string(str), "$$$", "\r\n");
}

bool LocalizedUtil::ContainChinese(std::string_view str) {
    // U+4E00..U+9FA5 are three-byte sequences E4 B8 80 .. E9 BE A5.
    for (size_t i = 0; i + 2 < str.size(); ++i) {
        auto b0 = static_cast<unsigned char>(str[i]);
        auto b1 = static_cast<unsigned char>(str[i + 1]);
        auto b2 = static_cast<unsigned char>(str[i + 2]);
        if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
        // Joins 4 + 6 + 6 payload bits: E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = 0x4E2D, which is in
        // the range.
        char32_t cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | char32_t(b2 & 0x3F);
        if (cp >= 0x4E00 && cp <= 0x9FA5) return true;
        // Together with the loop's ++i this steps over the whole three-byte sequence; on a
        // mismatch above, the scan moves on by one byte only.
        i += 2;
    }
    return false;
}

}  // namespace framework
