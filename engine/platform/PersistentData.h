#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The app's persistent data directory and whole-file reads and writes below it. Process-wide;
// empty (no directory: callers keep their data in memory) until the program sets it. Main thread.
class PersistentData {
public:
    // Largest file Read accepts; anything bigger is not one of ours.
    static constexpr std::size_t MAX_READ_BYTES = 8u << 20;

    static void SetPath(std::filesystem::path dir);
    static const std::filesystem::path& Path();
    static void Reset();

    // Replaces file with text so that a kill at any moment leaves either the old or the new
    // content: writes a sibling temporary file, syncs it, renames it over file and syncs the
    // directory. False with a one-line reason when any step fails (the old file then stays).
    static bool WriteAtomic(const std::filesystem::path& file, std::string_view text, std::string& error);
    // The whole content of a regular file of at most maxBytes; none when it is missing, not a
    // regular file, larger, or unreadable (error says which, empty for a missing file).
    static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error,
                                           std::size_t maxBytes = MAX_READ_BYTES);
    // The suffix WriteAtomic gives its temporary files (left behind only by a kill mid-write).
    static constexpr const char* TEMP_SUFFIX = ".tmp";
};

}  // namespace engine
