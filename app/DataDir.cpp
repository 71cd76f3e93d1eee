#include "app/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
        // If the path can't be made absolute, it is used as given. Normalising works on the text
        // alone: "/data/x/../y" becomes "/data/y" without a look at the disk.
        return (ec ? fs::path(*flag) : abs).lexically_normal();
    }
    auto absoluteVar = [&](const char* name) -> std::optional<fs::path> {
        auto v = env(name);
        if (!v || v->empty()) return std::nullopt;
        fs::path p(*v);
        // An empty or relative value counts as unset, so the next source is tried.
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
    return true;
}

DataDirLock::~DataDirLock() {
    Release();
}

void DataDirLock::Release() {
    if (_fd < 0) return;
    close(_fd);  // drops the lock
    _fd = -1;
}

DataDirLock::Result DataDirLock::Acquire(const fs::path& dir, std::string& message) {
    Release();
    const fs::path file = dir / LOCK_FILE;
    bool writable = true;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        writable = false;
        fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        message = "the data directory " + dir.string() + " cannot be locked: " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        std::string holder;
        if (err == EWOULDBLOCK) {
            char buf[32] = {};
            ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
            long pid = n > 0 ? std::strtol(buf, nullptr, 10) : 0;
            if (pid > 0) holder = " (process " + std::to_string(pid) + ")";
        }
        close(fd);
        if (err == EWOULDBLOCK) {
            message = "the game is already running on the data directory " + dir.string() + holder;
            return Result::HeldElsewhere;
        }
        message = "the data directory " + dir.string() + " cannot be locked: " + std::strerror(err);
        return Result::Unavailable;
    }
    if (writable) {
        // Without the note the lock still holds; the next instance just cannot name this process.
        const std::string pid = std::to_string(getpid()) + "\n";
        bool noted = ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
        (void)noted;
    }
    _fd = fd;
    return Result::Acquired;
}

}  // namespace app
