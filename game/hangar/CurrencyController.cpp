#include "game/hangar/CurrencyController.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/analytics/StatEvent.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/HangarSeams.h"

namespace game {

using engine::decimal;

namespace {

struct HandlerList {
    std::vector<std::pair<int, CurrencyController::Handler>> handlers;
    int Add(CurrencyController::Handler h, int& nextId) {
        int id = nextId++;
        handlers.emplace_back(id, std::move(h));
        return id;
    }
    void Remove(int id) {
        std::erase_if(handlers, [id](const auto& p) { return p.first == id; });
    }
    void Fire() const {
        // Iterates over a copy, since a handler may add or remove entries and would otherwise
        // invalidate the loop.
        auto copy = handlers;
        for (auto& [id, h] : copy) {
            if (h) h();
        }
    }
};

struct CurrencyState {
    std::optional<std::string> totalCoin;
    int32_t totalRuby = -1;
    HandlerList coinChanged;
    HandlerList rubyChanged;
    int nextId = 1;
};

CurrencyState& State() {
    static CurrencyState state;
    return state;
}

}  // namespace

int CurrencyController::AddCoinChanged(Handler handler) {
    return State().coinChanged.Add(std::move(handler), State().nextId);
}
void CurrencyController::RemoveCoinChanged(int id) {
    State().coinChanged.Remove(id);
}
int CurrencyController::AddRubyChanged(Handler handler) {
    return State().rubyChanged.Add(std::move(handler), State().nextId);
}
void CurrencyController::RemoveRubyChanged(int id) {
    State().rubyChanged.Remove(id);
}

decimal CurrencyController::GetTotalCoin() {
    CurrencyState& s = State();
    if (!s.totalCoin) s.totalCoin = CPlayerPrefs::GetString(TotalCoin, DEFAULT_COIN);
    std::optional<decimal> value = decimal::Parse(*s.totalCoin);
    if (!value) {
        engine::Log::Error("stored coin balance is not a number: \"" + *s.totalCoin + "\"; using " +
                           DEFAULT_COIN);
        s.totalCoin = DEFAULT_COIN;
        return *decimal::Parse(DEFAULT_COIN);
    }
    // The balance is a whole number of coins, never below zero.
    decimal whole = *value < decimal(0) ? decimal(0) : decimal::Truncate(*value);
    if (whole != *value) {
        std::string text = whole.ToString();
        engine::Log::Error("stored coin balance is out of range: \"" + *s.totalCoin + "\"; using " + text);
        s.totalCoin = text;
    }
    return whole;
}

void CurrencyController::SetTotalCoin(const decimal& value) {
    std::string text = value.ToString();
    // Cached before the handlers run, so that they read the new balance.
    State().totalCoin = text;
    CPlayerPrefs::SetString(TotalCoin, text);
    State().coinChanged.Fire();
}

void CurrencyController::AddCoin(const decimal& value) {
    decimal a = decimal::Truncate(value);
    decimal c = GetTotalCoin();
    const decimal max = decimal::MaxValue();
    if (c >= max) return;
    decimal room;
    // Compares the remaining room before adding: 5 below the maximum, adding 8 stores the maximum.
    if (!decimal::TrySubtract(max, c, room) || room < a) {
        SetTotalCoin(max);
        return;
    }
    decimal sum;
    SetTotalCoin(decimal::TryAdd(c, a, sum) ? sum : max);
}

bool CurrencyController::DecreaseCoin(const decimal& value) {
    decimal a = decimal::Truncate(value);
    // Taking a negative amount would add coins.
    if (a < decimal(0)) return false;
    decimal c = GetTotalCoin();
    if (c < a) return false;
    decimal rest;
    if (!decimal::TrySubtract(c, a, rest)) return false;
    SetTotalCoin(rest);
    return true;
}

int32_t CurrencyController::GetRuby() {
    CurrencyState& s = State();
    if (s.totalRuby != -1) return s.totalRuby;
    int32_t stored = CPlayerPrefs::GetInt(TotalRuby, 0);
    if (stored < 0)
        engine::Log::Error("stored ruby balance is out of range: " + std::to_string(stored) + "; using 0");
    s.totalRuby = std::max(0, stored);
    return s.totalRuby;
}

void CurrencyController::SetRuby(int32_t value) {
    value = std::max(0, value);
    State().totalRuby = value;
    CPlayerPrefs::SetInt(TotalRuby, value);
    State().rubyChanged.Fire();
}

void CurrencyController::ChangeRuby(int32_t delta) {
    int64_t next = static_cast<int64_t>(GetRuby()) + delta;
    next = std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max());
    SetRuby(static_cast<int32_t>(next));
    HangarSeams::Current().Analytics().Event(
        client::StatEvent::Diamond.id(),
        {{delta > 0 ? RUBY_GAIN_KEY : RUBY_SPEND_KEY, std::to_string(delta)}});
}

void CurrencyController::Reset() {
    State() = CurrencyState{};
}

namespace {
const engine::ProcessState::Registration g_processReset("game::CurrencyController",
                                                        &CurrencyController::Reset);
}

}  // namespace game
