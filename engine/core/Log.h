#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine log. Main thread only. Lines go to every sink and, unless muted, to stderr; the echo
// never waits for stderr (a line it cannot take now is left out and counted in the next one).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // Delivers one line to the sinks in the order they were added.
    static void Write(LogLevel level, std::string_view text);

    // Adds a sink; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Echo to stderr (on by default; tests turn it off through HM_TEST or this call).
    static void SetEcho(bool echo);
    // The minimum level echoed to stderr.
    static void SetEchoLevel(LogLevel level);
};

// Collects every line written while it is alive. Tests use it to assert on error lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    // True when some line of that level (any level when omitted) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sink = 0;
};

}  // namespace engine
