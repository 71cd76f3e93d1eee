#include "app/FileLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/time/SystemClock.h"

namespace app {
namespace {

std::string Format(engine::LogLevel level, std::string_view text) {
    engine::DateTime t = engine::SystemClock::LocalTime();
    const char* tag = level == engine::LogLevel::Error ? "E" : level == engine::LogLevel::Warning ? "W" : "I";
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d %s ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, tag);
    std::string line = stamp;
    line.append(text);
    line += '\n';
    return line;
}

}  // namespace

bool FileLog::Open(const std::filesystem::path& dir) {
    Close();
    std::filesystem::path path = dir / FILE_NAME;
    // The previous run's lines are kept: moved to ".1", or, where the directory refuses the rename,
    // continued after.
    std::error_code ec;
    bool previousKept = true;
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::rename(path, path.string() + ".1", ec);
        previousKept = !ec;
    }
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (previousKept ? O_TRUNC : O_APPEND), 0644);
    if (fd < 0) {
        engine::Log::Warning("log file " + path.string() + " cannot be written; logging to stderr only");
        return false;
    }
    _fd = fd;
    _path = path;
    _lost = 0;
    _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (_lost > 0) {
            const std::string note =
                Format(engine::LogLevel::Warning,
                       std::to_string(_lost) + " log line(s) could not be written (" + _lostReason + ")");
            if (!Append(note)) {
                ++_lost;
                return;
            }
            _lost = 0;
        }
        if (!Append(Format(level, text)) && _lost++ == 0) _lostReason = std::strerror(errno);
    });
    return true;
}

bool FileLog::Append(const std::string& line) {
    const off_t end = lseek(_fd, 0, SEEK_END);
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = write(_fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            // A line is kept whole or not at all; when even the cut fails there is nothing left to try.
            if (done > 0 && end >= 0 && ftruncate(_fd, end) != 0) errno = err;
            errno = err;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void FileLog::Close() {
    if (_fd < 0) return;
    engine::Log::RemoveSink(_sink);
    close(_fd);
    _fd = -1;
    _sink = 0;
}

}  // namespace app
