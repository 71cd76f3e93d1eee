// libFuzzer target for the hot-update patch index: the input is read as the local index JSON and
// as an update answer's "P". Aborts when a kept patch name maps outside the patch folder (absolute,
// "..", a backslash, a drive, NUL, a dot name) or when the written index does not read back the same.
#include <cstdint>
#include <string>

#include "client/update/UpdateManager.h"
#include "engine/resources/ResourceLoader.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

void CheckNames(const client::PatchIndex& index) {
    for (const auto& [name, patch] : index.Patches) {
        auto path = client::UpdateManager::ToPath(name);
        if (!path || !engine::ResourceLoader::IsSafePath(*path)) fuzz::Fail();
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
            name.find(':') != std::string::npos || name.find('\0') != std::string::npos || name[0] == '.')
            fuzz::Fail();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::Text(data, size);
    if (auto local = client::PatchIndex::FromLocalJson(text, 7)) {
        CheckNames(*local);
        auto again = client::PatchIndex::FromLocalJson(local->ToLocalJson(), 7);
        if (!again || again->ToLocalJson() != local->ToLocalJson()) fuzz::Fail();
    }
    try {
        if (auto p = framework::JObject::Parse(text)) CheckNames(client::PatchIndex::FromAnswer(*p, 7));
    } catch (const std::exception&) {
    }
    return 0;
}
