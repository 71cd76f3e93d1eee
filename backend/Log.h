#pragma once
#include <string_view>

namespace backend {

// The back-end's log: one line per call on standard error, safe from any thread (the server answers
// on a pool of threads, so the engine's main-thread log does not fit here).
class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    // Quiet drops information lines; errors are always written.
    static void SetQuiet(bool quiet);
};

}  // namespace backend
