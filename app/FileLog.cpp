#include "app/FileLog.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/time/SystemClock.h"

namespace app {

bool FileLog::Open(const std::filesystem::path& dir) {
    Close();
    std::filesystem::path path = dir / FILE_NAME;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::rename(path, path.string() + ".1", ec);
    }
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        engine::Log::Warning("log file " + path.string() + " cannot be written; logging to stderr only");
        return false;
    }
    _file = f;
    _path = path;
    _sink = engine::Log::AddSink([f](engine::LogLevel level, std::string_view text) {
        engine::DateTime t = engine::SystemClock::LocalTime();
        const char* tag = level == engine::LogLevel::Error     ? "E"
                          : level == engine::LogLevel::Warning ? "W"
                                                               : "I";
        std::fprintf(f, "%04d-%02d-%02d %02d:%02d:%02d %s %.*s\n", t.year, t.month, t.day, t.hour, t.minute,
                     t.second, tag, int(text.size()), text.data());
        std::fflush(f);
    });
    return true;
}

void FileLog::Close() {
    if (!_file) return;
    engine::Log::RemoveSink(_sink);
    std::fclose(_file);
    _file = nullptr;
    _sink = 0;
}

}  // namespace app
