#include "backend/Faults.h"

#include <charconv>
#include <memory>
#include <utility>

namespace backend {

using framework::JObject;
using framework::JObjectPtr;
using framework::JTokenPtr;

namespace {

struct KindName {
    FaultRule::Kind kind;
    const char* name;
};
constexpr KindName kKinds[] = {
    {FaultRule::Kind::None, "none"},         {FaultRule::Kind::Delay, "delay"},
    {FaultRule::Kind::Http500, "http500"},   {FaultRule::Kind::Malformed, "malformed"},
    {FaultRule::Kind::Error, "error"},       {FaultRule::Kind::Reset, "reset"},
    {FaultRule::Kind::Truncate, "truncate"}, {FaultRule::Kind::Oversize, "oversize"},
};

std::optional<FaultRule::Kind> KindOf(std::string_view name) {
    for (const auto& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

std::string KindList() {
    std::string list;
    for (const auto& k : kKinds) list += std::string(list.empty() ? "" : ", ") + k.name;
    return list;
}

}  // namespace

const char* FaultRule::KindName(Kind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "none";
}

std::optional<FaultRule> FaultRule::FromJson(const JTokenPtr& json, std::string& error) {
    auto object = json ? json->GetObject() : nullptr;
    if (!object) {
        error = "a fault is an object {\"kind\": ...}";
        return std::nullopt;
    }
    FaultRule rule;
    auto kindName = (*object)["kind"]->GetString();
    auto kind = kindName ? KindOf(*kindName) : std::nullopt;
    if (!kind) {
        error = "fault \"kind\" is one of " + KindList();
        return std::nullopt;
    }
    rule.kind = *kind;
    auto delay = (*object)["delayMs"];
    if (delay->IsValid()) {
        auto ms = delay->GetLong();
        if (!delay->IsNumber() || !ms || *ms < 0 || *ms > 600000) {
            error = "fault \"delayMs\" is a number of milliseconds from 0 to 600000";
            return std::nullopt;
        }
        rule.delayMs = static_cast<int>(*ms);
    }
    auto text = (*object)["text"];
    if (text->IsValid()) {
        if (!text->IsString()) {
            error = "fault \"text\" is a string";
            return std::nullopt;
        }
        rule.text = text->AsString();
    }
    auto bytes = (*object)["bytes"];
    if (bytes->IsValid() || rule.kind == Kind::Oversize) {
        auto n = bytes->GetLong();
        if (!bytes->IsNumber() || !n || *n < 0 || *n > kMaxBytes) {
            error = "fault \"bytes\" is a size from 0 to " + std::to_string(kMaxBytes);
            return std::nullopt;
        }
        rule.bytes = *n;
    }
    auto times = (*object)["times"];
    if (times->IsValid()) {
        auto n = times->GetLong();
        if (!times->IsNumber() || !n || *n > 1000000000 || *n < -1000000000) {
            error = "fault \"times\" is a whole number (negative: always)";
            return std::nullopt;
        }
        rule.times = static_cast<int>(*n);
    }
    return rule;
}

std::optional<FaultRule> FaultRule::FromText(std::string_view text, std::string& error) {
    auto colon = text.find(':');
    std::string_view name = text.substr(0, colon);
    std::string_view arg = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    auto kind = KindOf(name);
    if (!kind) {
        error = "fault kind '" + std::string(name) + "' is not one of " + KindList();
        return std::nullopt;
    }
    FaultRule rule;
    rule.kind = *kind;
    if (rule.kind == Kind::Delay) {
        int ms = -1;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), ms);
        if (ec != std::errc() || end != arg.data() + arg.size() || ms < 0 || ms > 600000) {
            error = "delay takes milliseconds from 0 to 600000: delay:MS";
            return std::nullopt;
        }
        rule.delayMs = ms;
    } else if (rule.kind == Kind::Oversize) {
        long long n = -1;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
        if (ec != std::errc() || end != arg.data() + arg.size() || n < 0 || n > kMaxBytes) {
            error = "oversize takes a size in bytes up to " + std::to_string(kMaxBytes) + ": oversize:BYTES";
            return std::nullopt;
        }
        rule.bytes = n;
    } else {
        rule.text = std::string(arg);
    }
    return rule;
}

JObjectPtr FaultRule::ToJson() const {
    auto out = std::make_shared<JObject>();
    out->Add("kind", KindName(kind));
    out->Add("delayMs", delayMs);
    out->Add("text", text);
    out->Add("times", times);
    out->Add("bytes", static_cast<long long>(bytes));
    return out;
}

bool FaultTable::Set(const std::string& path, const FaultRule& rule) {
    std::lock_guard lock(_mutex);
    if (rule.kind == FaultRule::Kind::None || rule.times == 0) {
        _faults.erase(path);
        return true;
    }
    if (_faults.size() >= kMaxPaths && !_faults.contains(path)) return false;
    _faults[path] = rule;
    return true;
}

void FaultTable::Clear() {
    std::lock_guard lock(_mutex);
    _faults.clear();
}

std::optional<FaultRule> FaultTable::Take(const std::string& path) {
    std::lock_guard lock(_mutex);
    if (_faults.empty()) return std::nullopt;
    auto it = _faults.find(path);
    // The test control routes stay reachable whatever "*" says.
    if (it == _faults.end() && path.rfind("/control/", 0) != 0) it = _faults.find("*");
    if (it == _faults.end()) return std::nullopt;
    FaultRule rule = it->second;
    if (it->second.times > 0 && --it->second.times == 0) _faults.erase(it);
    return rule;
}

JObjectPtr FaultTable::ToJson() const {
    std::lock_guard lock(_mutex);
    auto out = std::make_shared<JObject>();
    for (const auto& [path, rule] : _faults) out->SetToken(path, rule.ToJson());
    return out;
}

bool FaultTable::Sleep(std::chrono::milliseconds duration) {
    std::unique_lock lock(_mutex);
    return !_wake.wait_for(lock, duration, [this] { return _interrupted; });
}

void FaultTable::Interrupt() {
    {
        std::lock_guard lock(_mutex);
        _interrupted = true;
    }
    _wake.notify_all();
}

}  // namespace backend
