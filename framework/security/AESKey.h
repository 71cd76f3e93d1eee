#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The key and IV of the AES-protected store: a setting whose default is the packaged data record
// "AESKey" ({"key": …, "iv": …}). Main thread only.
struct AESKey {
    static constexpr const char* DEFAULT_NAME = "AESKey";

    std::string key;
    std::string iv;

    // Reads a data record's text by resource name; nothing when it is missing.
    using Loader = std::function<std::optional<std::string>(std::string_view name)>;
    // Replaces how the record is read (default: the resource loader, packaged assets and patches).
    static void SetLoader(Loader loader);
    // The setting: a key and IV to use instead of the packaged record (nothing: the record).
    static void SetOverride(std::optional<AESKey> value);
    // The setting, else the record (kept once read); nothing, with an error line, when the record
    // is missing or lacks a text "key" or "iv" (then the next call looks for it again).
    static std::optional<AESKey> Current();
    // Fields of Current(); empty texts when there is none.
    static std::string DefaultKey();
    static std::string DefaultIV();
    // Back to the default loader, no override, nothing cached.
    static void Reset();
};

}  // namespace framework
