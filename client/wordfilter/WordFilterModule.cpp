#include "client/wordfilter/WordFilterModule.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/resources/Resource.h"
#include "engine/text/Utf16.h"
#include "framework/resources/UResources.h"

namespace client {

namespace {

// Code points of a UTF-8 text. A byte that starts no valid sequence travels as RAW + byte, so
// encoding gives back the exact input bytes.
constexpr uint32_t RAW = 0x110000;

std::vector<uint32_t> Decode(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not valid sequences.
        static constexpr uint32_t MIN[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < MIN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += static_cast<size_t>(len);
        } else {
            out.push_back(RAW + b);
            ++i;
        }
    }
    return out;
}

std::string Encode(const std::vector<uint32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (uint32_t cp : cps) {
        if (cp >= RAW)
            out.push_back(static_cast<char>(cp - RAW));
        else
            engine::Utf16::AppendUtf8(out, cp);
    }
    return out;
}

// Simple lower-case folding for the scripts of the game's languages: Latin (with Vietnamese),
// Greek and Cyrillic capitals; everything else compares as itself.
uint32_t Fold(uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x1A0 || c == 0x1AF) return c + 1;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return c | 1;
    return c;
}

bool IsSpace(uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

WordFilterModule::WordFilterModule() : _self(std::make_shared<WordFilterModule*>(this)) {}

WordFilterModule::~WordFilterModule() {
    *_self = nullptr;
}

void WordFilterModule::Init(InitCallback cb) {
    if (cb) cb();
}

void WordFilterModule::Ready() {
    std::weak_ptr<WordFilterModule*> self = _self;
    framework::UResources::LoadAsync<engine::TextAsset>(
        txtName, [self](std::shared_ptr<engine::TextAsset> text) {
            auto owner = self.lock();
            if (!owner || !*owner) return;
            if (text)
                (*owner)->SetList(text->text);
            else
                engine::Log::Warning(std::string("[WordFilter] no word list \"") + txtName + "\"");
        });
}

void WordFilterModule::SetList(std::string_view text) {
    std::vector<std::string> words;
    size_t from = 0;
    while (true) {
        size_t at = text.find("\r\n", from);
        if (words.size() == MAX_WORDS) {
            engine::Log::Error("[WordFilter] list longer than " + std::to_string(MAX_WORDS) +
                               " entries; the rest is ignored");
            break;
        }
        words.emplace_back(
            text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 2;
    }
    _filterWords = std::move(words);
}

bool WordFilterModule::Filter(std::string_view content, std::string& result_str, int filter_deep,
                              bool check_only, bool bTrim, std::string_view replace_str) const {
    std::vector<uint32_t> text = Decode(content);
    if (bTrim) {
        size_t b = 0, e = text.size();
        while (b < e && IsSpace(text[b])) ++b;
        while (e > b && IsSpace(text[e - 1])) --e;
        text = std::vector<uint32_t>(text.begin() + static_cast<std::ptrdiff_t>(b),
                                     text.begin() + static_cast<std::ptrdiff_t>(e));
    }
    result_str = Encode(text);
    if (!_filterWords) return false;

    const std::vector<uint32_t> replacement = Decode(replace_str);
    const int64_t maxStep = static_cast<int64_t>(filter_deep) + 1;
    // Marks characters the filter wrote; they are never matched again.
    std::vector<bool> written(text.size(), false);
    bool found = false;
    for (const std::string& entry : *_filterWords) {
        std::string stripped = entry;
        if (!replace_str.empty())
            for (size_t at = stripped.find(replace_str); at != std::string::npos;
                 at = stripped.find(replace_str, at))
                stripped.erase(at, replace_str.size());
        std::vector<uint32_t> word = Decode(stripped);
        if (word.empty()) continue;
        for (uint32_t& c : word) c = Fold(c);

        while (true) {
            int64_t last = -1, first = -1;
            bool matched = true;
            for (size_t i = 0; i < word.size(); ++i) {
                size_t from = static_cast<size_t>(last + 1);
                if (from >= text.size()) {
                    matched = false;
                    break;
                }
                size_t pos = from;
                while (pos < text.size() && (written[pos] || Fold(text[pos]) != word[i])) ++pos;
                if (pos == text.size() || (i > 0 && static_cast<int64_t>(pos) - last > maxStep)) {
                    matched = false;
                    break;
                }
                last = static_cast<int64_t>(pos);
                if (first < 0) first = last;
            }
            if (!matched) break;
            if (check_only) return true;

            auto b = text.begin() + first, e = text.begin() + last + 1;
            std::vector<uint32_t> masked;
            masked.reserve(static_cast<size_t>(last - first + 1) * replacement.size());
            for (int64_t k = first; k <= last; ++k)
                masked.insert(masked.end(), replacement.begin(), replacement.end());
            auto wb = written.begin() + first, we = written.begin() + last + 1;
            written.insert(written.erase(wb, we), masked.size(), true);
            text.insert(text.erase(b, e), masked.begin(), masked.end());
            found = true;
        }
    }
    result_str = Encode(text);
    return found;
}

}  // namespace client
