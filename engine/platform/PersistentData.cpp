#include "engine/platform/PersistentData.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/ProcessState.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path& Dir() {
    static fs::path dir;
    return dir;
}

std::string Reason(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void PersistentData::SetPath(fs::path dir) {
    Dir() = std::move(dir);
}

const fs::path& PersistentData::Path() {
    return Dir();
}

void PersistentData::Reset() {
    Dir().clear();
}

bool PersistentData::WriteAtomic(const fs::path& file, std::string_view text, std::string& error) {
    const fs::path temp = fs::path(file).concat(TEMP_SUFFIX);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("open");
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) error = Reason("write");
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = Reason("fsync");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Reason("close");
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = Reason("rename");
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable only once the directory is synced.
    const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> PersistentData::Read(const fs::path& file, std::string& error,
                                                std::size_t maxBytes) {
    error.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec || status.type() != fs::file_type::regular) {
        error = "not a regular file";
        return std::nullopt;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("open");
        return std::nullopt;
    }
    std::string out;
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason("read");
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace {
const ProcessState::Registration g_processReset("engine::PersistentData", &PersistentData::Reset);
}

}  // namespace engine
