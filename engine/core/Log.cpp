#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = std::getenv("HM_TEST") == nullptr;
    LogLevel echoLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.echo && level >= s.echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Copy so a sink may add or remove sinks while it runs.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::SetEchoLevel(LogLevel level) {
    State().echoLevel = level;
}

LogCapture::LogCapture() {
    _sink = Log::AddSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : _lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : _lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& l : _lines) n += l.level == level;
    return n;
}

}  // namespace engine
