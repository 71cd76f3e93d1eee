// libFuzzer target for text tables: a patched "FuzzText" table read by LocalizedDict::Load, then
// every key looked up and its text used as a composite format with arguments.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/ResourceLoader.h"
#include "framework/localization/LocalizedDict.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = fuzz::ScratchDir();
    fuzz::WriteFile(dir / "FuzzText.json", fuzz::Text(data, size));
    engine::ResourceLoader::Reset();
    engine::ResourceLoader::SetPatchDir(dir.string());
    framework::LocalizedDict::Reset();
    framework::LocalizedDict& dict = framework::LocalizedDict::Ins();
    dict.Load("FuzzText");
    std::vector<std::string> keys;
    for (const auto& [key, text] : dict.Dict) keys.push_back(key);
    for (const std::string& key : keys) {
        (void)dict.Localized(key);
        (void)dict.Localized(key, {1, "two", 3.5});
    }
    framework::LocalizedDict::Reset();
    engine::ResourceLoader::Reset();
    return 0;
}
