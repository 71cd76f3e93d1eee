// libFuzzer target for the account service's form reader and its field checks. Aborts when a
// refusal has no reason, a read form breaks its limits or does not survive being encoded and read
// again, or a check passes a value outside what it promises.
#include <cctype>
#include <cstdint>
#include <string>

#include "backend/endpoints/AccountEndpoints.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

// Percent-encodes every byte but the unreserved ones.
std::string Encode(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

bool AllIn(const std::string& text, bool (*allowed)(unsigned char)) {
    for (unsigned char c : text)
        if (!allowed(c)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string body(fuzz::Text(data, size));
    std::string error;
    auto form = backend::ParseAccountForm(body, error);
    if (!form) {
        if (error.empty()) fuzz::Fail();
        return 0;
    }
    if (form->size() > backend::kAccountFieldsMax) fuzz::Fail();
    std::string again;
    for (const auto& [name, value] : *form) {
        if (name.size() > backend::kAccountFieldMax || value.size() > backend::kAccountFieldMax) fuzz::Fail();
        again += (again.empty() ? "" : "&") + Encode(name) + "=" + Encode(value);
        if (backend::IsAccountName(value) &&
            (value.size() < 6 || value.size() > 16 ||
             !AllIn(value, [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; })))
            fuzz::Fail();
        if (backend::IsAccountPassword(value) &&
            (value.size() < 6 || value.size() > 16 ||
             !AllIn(value, [](unsigned char c) { return c > 32 && c < 127; })))
            fuzz::Fail();
        if (backend::IsCardName(value) && (value.size() < 2 || value.size() > 60)) fuzz::Fail();
        if (backend::IsCardNumber(value) &&
            (!(value.size() == 14 || value.size() == 18) ||
             !AllIn(value.substr(0, 17), [](unsigned char c) { return c >= '0' && c <= '9'; })))
            fuzz::Fail();
    }
    auto reread = backend::ParseAccountForm(again, error);
    if (!reread || *reread != *form) fuzz::Fail();
    return 0;
}
