#include "app/AssetsDir.h"

#ifndef HM_RELATIVE_DATADIR
#define HM_RELATIVE_DATADIR "share"
#endif

namespace app {

namespace fs = std::filesystem;

bool AssetsDir::Holds(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "Config.json", ec) &&
           fs::is_regular_file(dir / "UI" / "BaseUI.json", ec);
}

std::vector<fs::path> AssetsDir::Candidates(const fs::path& exeDir) {
    std::vector<fs::path> out;
    if (!exeDir.empty()) {
        out.push_back(exeDir / "assets");
        out.push_back((exeDir / ".." / HM_RELATIVE_DATADIR / "hangar-merge" / "assets").lexically_normal());
    }
#ifdef HM_INSTALL_DATADIR
    out.push_back(fs::path(HM_INSTALL_DATADIR) / "hangar-merge" / "assets");
#endif
#ifdef HM_SOURCE_DIR
    out.push_back(fs::path(HM_SOURCE_DIR) / "assets");
#endif
    return out;
}

std::optional<fs::path> AssetsDir::Find(const std::optional<std::string>& flag, const fs::path& exeDir,
                                        std::string& error) {
    std::error_code ec;
    if (flag) {
        fs::path dir = fs::absolute(*flag, ec).lexically_normal();
        if (Holds(dir)) return dir;
        error = "the folder " + dir.string() +
                " given by --assets does not hold the game's assets (no Config.json)";
        return std::nullopt;
    }
    std::string looked;
    for (const fs::path& dir : Candidates(exeDir)) {
        if (Holds(dir)) return fs::absolute(dir, ec).lexically_normal();
        looked += (looked.empty() ? "" : ", ") + dir.string();
    }
    error = "the game's assets are not found (looked in " + looked + "); give their folder with --assets DIR";
    return std::nullopt;
}

fs::path AssetsDir::ProgramDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace app
