#pragma once
#include <string>

namespace game {

// Moments of actions kept in the plain preference store under action + "_time", as seconds since
// 1970-01-01 00:00 of the device's local clock (a round-trip double text).
class CUtils {
public:
    // Local now minus the local epoch, in seconds with fractions.
    static double CurrentTime();
    // Stores CurrentTime() under action + "_time".
    static void SetActionTime(const std::string& action);
    // The stored moment; 0 when absent or unreadable.
    static double GetActionTime(const std::string& action);
    // 0 when nothing is stored, else CurrentTime() minus the stored moment.
    static double GetActionDeltaTime(const std::string& action);
};

}  // namespace game
