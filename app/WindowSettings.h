#pragma once
#include <filesystem>
#include <optional>

#include "engine/platform/Window.h"

namespace app {

// The window's placement between runs: FILE in the data directory,
// {"x":..,"y":..,"width":..,"height":..,"fullscreen":false}. A device setting, so it stays out of the
// progress store (and its export).
class WindowSettings {
public:
    static constexpr const char* FILE = "window.json";
    // The saved placement; nothing when the file is missing or not a placement (never an error).
    static std::optional<engine::WindowPlacement> Load(const std::filesystem::path& dataDir);
    // Writes the placement (a temporary file, then renamed); false when it cannot be written.
    static bool Save(const std::filesystem::path& dataDir, const engine::WindowPlacement& placement);
};

}  // namespace app
