// libFuzzer target for the web services' settings: the input is read as settings.json text and,
// whole, as one base address. Aborts when an accepted base is not a normalised http/https base:
// another scheme, a query, fragment, space, control or non-ASCII byte, a trailing slash, over the
// length cap, or a base that does not parse back to itself; and when a reason or an error line
// holds a line break.
#include <cstdint>
#include <string>
#include <vector>

#include "client/ServiceBases.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

void CheckBase(const std::string& base) {
    if (base.empty()) return;
    if (!base.starts_with("http://") && !base.starts_with("https://")) fuzz::Fail();
    if (base.size() > client::ServiceBases::MAX_URL || base.ends_with('/')) fuzz::Fail();
    for (char c : base)
        if (c <= ' ' || c >= 0x7f || c == '?' || c == '#') fuzz::Fail();
    std::string reason;
    std::optional<std::string> again = client::ServiceBases::ParseBaseUrl(base, reason);
    if (!again || *again != base) fuzz::Fail();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::Text(data, size);
    std::string reason;
    if (std::optional<std::string> base = client::ServiceBases::ParseBaseUrl(text, reason))
        CheckBase(*base);
    else if (reason.empty() || reason.find('\n') != std::string::npos)
        fuzz::Fail();
    std::vector<std::string> errors;
    client::ServiceBases bases = client::ServiceBases::FromText(text, errors);
    for (const std::string& line : errors)
        for (char c : line)
            if (c == '\n' || c == '\r') fuzz::Fail();
    for (const std::string* b : {&bases.center, &bases.account, &bases.houseAds, &bases.patch}) CheckBase(*b);
    return 0;
}
