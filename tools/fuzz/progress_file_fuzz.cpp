// libFuzzer target for the progress file an import reads: the input is the file's text. Aborts when
// a refusal gives no reason or a reason with a line break, when an accepted file holds an empty or
// repeated key, and when what was accepted does not come back the same through the writer and the
// reader (same keys in the same order, same kinds, same values bit for bit).
#include <bit>
#include <cstdint>
#include <set>
#include <string>

#include "app/ProgressFile.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

bool Same(const engine::PlayerPrefs::Value& a, const engine::PlayerPrefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto items = app::ProgressFile::Read(fuzz::Text(data, size), error);
    if (!items) {
        if (error.empty() || error.find('\n') != std::string::npos) fuzz::Fail();
        return 0;
    }
    std::set<std::string> keys;
    for (const auto& item : *items)
        if (item.key.empty() || !keys.insert(item.key).second) fuzz::Fail();
    auto again = app::ProgressFile::Read(app::ProgressFile::Write(*items), error);
    if (!again || again->size() != items->size()) fuzz::Fail();
    for (std::size_t i = 0; i < items->size(); ++i)
        if ((*again)[i].key != (*items)[i].key || !Same((*again)[i].value, (*items)[i].value)) fuzz::Fail();
    return 0;
}
