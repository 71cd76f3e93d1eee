#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json/JToken.h"

namespace backend {

// One injected misbehaviour of a path, for tests of the client's failure handling.
struct FaultRule {
    enum class Kind {
        None,       // answer normally
        Delay,      // wait delayMs, then answer normally
        Http500,    // status 500 with a short text body
        Malformed,  // status 200 with a body that is not JSON
        Error,      // status 200 with {"E": text}
        Reset,      // drop the connection before the request is handled (RST, no answer)
        Truncate,   // handle the request, then send half of the answer and drop the connection
        Oversize,   // status 200 with a JSON answer of `bytes` bytes, streamed
    };
    Kind kind = Kind::None;
    // Waited before any kind (the whole fault for Delay).
    int delayMs = 0;
    // The error text of Error; the body of Malformed and Http500 when set.
    std::string text;
    // How many requests it applies to; negative: every one until cleared.
    int times = -1;
    // The answer size of Oversize.
    std::int64_t bytes = 0;
    static constexpr std::int64_t kMaxBytes = std::int64_t(1) << 30;

    // {"kind": "delay"|"http500"|"malformed"|"error"|"reset"|"truncate"|"oversize"|"none", "delayMs",
    // "text", "times", "bytes"}; nothing (and the reason in error) when malformed.
    static std::optional<FaultRule> FromJson(const framework::JTokenPtr& json, std::string& error);
    // "KIND[:ARG]": ARG is the delay in milliseconds for delay, the size in bytes for oversize, the
    // text for error, malformed and http500.
    static std::optional<FaultRule> FromText(std::string_view text, std::string& error);
    static const char* KindName(Kind kind);
    framework::JObjectPtr ToJson() const;
};

// The faults in force, by request path ("*" applies to every path without its own). Thread-safe.
class FaultTable {
public:
    // Paths with a fault at most; setting one more is refused.
    static constexpr size_t kMaxPaths = 256;
    // Sets (kind None or times 0: clears) the fault of a path; false when the table is full.
    bool Set(const std::string& path, const FaultRule& rule);
    void Clear();
    // The fault that applies to one request of the path, counting it against `times`.
    std::optional<FaultRule> Take(const std::string& path);
    framework::JObjectPtr ToJson() const;
    // Waits up to `duration`; returns early (false) once Interrupt was called, so a delayed answer
    // never holds up shutdown.
    bool Sleep(std::chrono::milliseconds duration);
    void Interrupt();

private:
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _interrupted = false;
    std::map<std::string, FaultRule> _faults;
};

}  // namespace backend
