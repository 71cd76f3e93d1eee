// libFuzzer target for the word filter. Input: one byte of options (filter_deep 0..3, check_only,
// trim, replacement length 0..3), then the word list and the text separated by the first NUL; the
// replacement is taken from the front of the list part. Aborts when the result outgrows the text
// times the replacement, or when an answer of "nothing found" (or a check) changes the text.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/wordfilter/WordFilterModule.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t opts = data[0];
    std::string_view rest = fuzz::Text(data + 1, size - 1);
    size_t nul = rest.find('\0');
    std::string_view list = rest.substr(0, nul == std::string_view::npos ? rest.size() : nul);
    std::string_view text = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
    size_t repLen = std::min<size_t>((opts >> 4) & 3, list.size());
    std::string_view replace = list.substr(0, repLen);
    list.remove_prefix(repLen);
    const int deep = opts & 3;
    const bool checkOnly = opts & 4, trim = opts & 8;

    client::WordFilterModule filter;
    filter.SetList(list);
    std::string plain, masked;
    filter.Filter(text, plain, deep, false, trim, "\x01");  // no entry can hold the replacement
    std::string unmasked;
    client::WordFilterModule none;
    none.Filter(text, unmasked, deep, false, trim);  // no list: the (trimmed) text back
    bool found = filter.Filter(text, masked, deep, checkOnly, trim, replace);
    if (masked.size() > unmasked.size() * std::max<size_t>(1, replace.size())) fuzz::Fail();
    if ((!found || checkOnly) && masked != unmasked) fuzz::Fail();
    if (plain.size() > unmasked.size()) fuzz::Fail();
    return 0;
}
