#include "engine/core/Log.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = std::getenv("HM_TEST") == nullptr;
    LogLevel echoLevel = LogLevel::Info;
    long echoDropped = 0;  // echo lines left out since the last one written
};

// Built on first use, so logging also works during static initialisation; the environment variable
// is read once, at that moment.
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

// Echoes one line to standard error without ever blocking the caller: when standard error cannot
// take a line now (a pipe that nobody drains), the line is left out and counted, and the next line
// that is written first says how many were left out. The sinks (the log file) still get every line.
// A pipe takes a write of at most PIPE_BUF bytes whole or not at all, so a line is cut to that.
void Echo(LogState& s, LogLevel level, std::string_view text) {
    pollfd p{STDERR_FILENO, POLLOUT, 0};
    int ready;
    do ready = poll(&p, 1, 0);
    while (ready < 0 && errno == EINTR);
    if (ready != 1 || (p.revents & POLLOUT) == 0 || (p.revents & (POLLERR | POLLNVAL)) != 0) {
        ++s.echoDropped;
        return;
    }
    std::string out;
    if (s.echoDropped > 0)
        out = "[warning] " + std::to_string(s.echoDropped) +
              " log line(s) not echoed: standard error was full\n";
    out += "[";
    out += LevelName(level);
    out += "] ";
    out += text;
    if (out.size() >= PIPE_BUF) {
        size_t cut = PIPE_BUF - 1;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
        out.resize(cut);
    }
    out += '\n';
    ssize_t n;
    do n = ::write(STDERR_FILENO, out.data(), out.size());
    while (n < 0 && errno == EINTR);
    if (n < 0)
        ++s.echoDropped;
    else
        s.echoDropped = 0;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.echo && level >= s.echoLevel) Echo(s, level, text);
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
