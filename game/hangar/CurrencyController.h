#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/decimal/decimal.h"

namespace game {

// The coin and ruby balances: the only way to pay or reward. Static; Reset() gives a fresh
// process. Main thread only.
class CurrencyController {
public:
    // Store keys.
    static constexpr const char* TotalCoin = "TotalCoin";
    static constexpr const char* TotalRuby = "TotalRuby";
    // Balance of a new game.
    static constexpr const char* DEFAULT_COIN = "10000";
    // Analytics event and parameter keys of a ruby change.
    static constexpr const char* RUBY_EVENT = "钻石";
    static constexpr const char* RUBY_GAIN_KEY = "获得钻石";
    static constexpr const char* RUBY_SPEND_KEY = "消耗钻石";

    using Handler = std::function<void()>;

    // Handlers run after every change of the balance; subscribing or unsubscribing inside one
    // takes effect from the next change. Return an id for the Remove calls.
    static int AddCoinChanged(Handler handler);
    static void RemoveCoinChanged(int id);
    static int AddRubyChanged(Handler handler);
    static void RemoveRubyChanged(int id);

    // The coin balance: the cached stored text ("10000" in a new game) parsed on every call; a
    // text that does not parse gives the default, a negative one 0 and one with a fraction its
    // whole part, each with one error line.
    static engine::decimal GetTotalCoin();
    // Stores the invariant text of value and raises CoinChanged.
    static void SetTotalCoin(const engine::decimal& value);
    // Adds truncate(value); saturates at the largest decimal; no change (no event) once there.
    static void AddCoin(const engine::decimal& value);
    // Takes truncate(value) when the balance holds it; false and no change otherwise (also for a
    // negative amount).
    static bool DecreaseCoin(const engine::decimal& value);

    // The ruby balance ("TotalRuby", 0 in a new game); a negative stored value reads as 0 with one
    // error line.
    static int32_t GetRuby();
    // Stores value (never below 0) and raises RubyChanged.
    static void SetRuby(int32_t value);
    // Balance + delta, kept within 0..int32 max; then reports RUBY_EVENT with the gain or spend
    // key and the decimal text of delta to the live hangar screen's analytics seam.
    static void ChangeRuby(int32_t delta);

    // Forgets caches and handlers.
    static void Reset();
};

}  // namespace game
