// libFuzzer target for the stored hangar record ("saved_list_planes"): any text either reads as a
// record or gives none, and a record read back from its own JSON is the same record.
#include <cstdint>

#include "game/hangar/SaveObject.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<game::SaveObject> record = game::SaveObject::FromJson(fuzz::Text(data, size));
    if (!record) return 0;
    const std::string json = record->ToJson();
    std::optional<game::SaveObject> again = game::SaveObject::FromJson(json);
    if (!again || again->ToJson() != json) fuzz::Fail();
    return 0;
}
