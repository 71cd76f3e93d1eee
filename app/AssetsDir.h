#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Where the game's packaged assets are: the --assets folder when given, else the first of these
// that holds the game's assets: "assets" beside the program, the data folder under the program's
// own install prefix (<exe>/../share/hangar-merge/assets, so a moved install still works), the data
// folder of the prefix it was built for, and the source tree it was built from.
class AssetsDir {
public:
    // True when dir holds the files every start needs (Config.json, UI/BaseUI.json).
    static bool Holds(const std::filesystem::path& dir);
    // The folders looked at without --assets, in order, for a program in exeDir.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& exeDir);
    // The assets folder (absolute); nothing with a one-line reason when the --assets folder does not
    // hold the assets or no candidate does.
    static std::optional<std::filesystem::path> Find(const std::optional<std::string>& flag,
                                                     const std::filesystem::path& exeDir, std::string& error);
    // The folder of the running program (from /proc/self/exe); empty when unknown.
    static std::filesystem::path ProgramDir();
};

}  // namespace app
