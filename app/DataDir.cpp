#include "app/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::optional<std::string> DataDir::ProcessEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

fs::path DataDir::Resolve(const std::optional<std::string>& flag) {
    return Resolve(flag, ProcessEnv);
}

fs::path DataDir::Resolve(const std::optional<std::string>& flag, const Env& env) {
    if (flag && !flag->empty()) {
        std::error_code ec;
        fs::path abs = fs::absolute(fs::path(*flag), ec);
        return (ec ? fs::path(*flag) : abs).lexically_normal();
    }
    auto absoluteVar = [&](const char* name) -> std::optional<fs::path> {
        auto v = env(name);
        if (!v || v->empty()) return std::nullopt;
        fs::path p(*v);
        if (!p.is_absolute()) return std::nullopt;
        return p;
    };
    if (auto xdg = absoluteVar("XDG_DATA_HOME")) return (*xdg / APP_FOLDER).lexically_normal();
    fs::path home;
    if (auto h = absoluteVar("HOME")) {
        home = *h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    } else {
        home = "/tmp";
    }
    return (home / ".local" / "share" / APP_FOLDER).lexically_normal();
}

bool DataDir::Ensure(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir)) {
        error = "cannot create the data directory " + dir.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "the data directory " + dir.string() + " is not a directory";
        return false;
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "the data directory " + dir.string() + " is not writable";
        return false;
    }
    return true;
}

}  // namespace app
