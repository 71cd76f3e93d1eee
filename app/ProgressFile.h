#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace app {

// The whole progress as one readable JSON file: the preference store's every key with its kind
// ("int", "float", "string") and value, under a format name and version.
//
//   {"format":"hangar-merge-progress","version":1,"game":"0.1.0","keys":[
//     {"key":"coins","kind":"string","value":"..."},{"key":"lvl","kind":"int","value":3}]}
//
// A float is written in its shortest exact form ("nan", "inf" and "-inf" as texts); a text that is
// not UTF-8 has "encoding":"base64" and its bytes in Base64.
class ProgressFile {
public:
    static constexpr const char* FORMAT = "hangar-merge-progress";
    static constexpr int VERSION = 1;
    // Files larger than this are refused unread.
    static constexpr std::uintmax_t MAX_BYTES = 64u << 20;

    // The file's text for items (keys in the order given).
    static std::string Write(const std::vector<engine::PlayerPrefs::Item>& items);
    // The items of a file's text, every one checked; nothing, with one line (no control characters,
    // at most about 300 bytes) saying why, when the text
    // is not JSON, not this format, a newer version, or any key is malformed, repeated or of an
    // unknown kind.
    static std::optional<std::vector<engine::PlayerPrefs::Item>> Read(std::string_view text,
                                                                      std::string& error);

    // Writes the store of dataDir to file (a temporary file beside it, synced, then renamed). The
    // caller holds the data directory. False with a reason when the file cannot be written;
    // message says what was done.
    static bool Export(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                       std::string& message);
    // Checks file and, only when all of it is good, backs up the store of dataDir and replaces its
    // every key by the file's in one commit. A bad or foreign file changes nothing; false with the
    // reason. The caller holds the data directory.
    static bool Import(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                       std::string& message);

private:
    static std::optional<std::vector<engine::PlayerPrefs::Item>> ReadChecked(std::string_view text,
                                                                             std::string& error);
};

}  // namespace app
