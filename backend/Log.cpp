#include "backend/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace backend {
namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
std::atomic<bool> quiet{false};

void Write(const char* level, std::string_view text) {
    std::string line = std::string("[backend] ") + level;
    line.append(text);
    line += "\n";
    std::lock_guard lock(Mutex());
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void Log::Info(std::string_view text) {
    if (!quiet.load()) Write("", text);
}
void Log::Error(std::string_view text) {
    Write("error: ", text);
}
void Log::SetQuiet(bool value) {
    quiet.store(value);
}

}  // namespace backend
