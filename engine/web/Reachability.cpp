#include "engine/web/Reachability.h"

#include <utility>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/web/WebClient.h"

namespace engine {

namespace {

struct State {
    std::string origin;
    bool switchedOff = false;
    bool reachable = false;
    bool probed = false;  // a probe of the current origin has ended
    double nextProbe = 0.0;
    int probes = 0;
    WebRequestPtr probe;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Reachability::SetOrigin(std::string origin) {
    State& s = S();
    if (origin == s.origin) return;
    if (s.probe) s.probe->Abort();
    s.probe.reset();
    s.origin = std::move(origin);
    s.reachable = false;
    s.probed = false;
    s.nextProbe = 0.0;
}

const std::string& Reachability::Origin() {
    return S().origin;
}

void Reachability::SetSwitchedOff(bool off) {
    S().switchedOff = off;
}

bool Reachability::SwitchedOff() {
    return S().switchedOff;
}

bool Reachability::IsReachable() {
    const State& s = S();
    return !s.switchedOff && !s.origin.empty() && s.reachable;
}

int Reachability::ProbeCount() {
    return S().probes;
}

void Reachability::Poll(WebClient& client) {
    State& s = S();
    if (s.probe && s.probe->isAborted()) s.probe.reset();  // its client went away: probe again
    if (s.probe && s.probe->isDone()) {
        const bool answered = s.probe->responseCode() > 0;
        if (answered != s.reachable || !s.probed)
            Log::Info(std::string(answered ? "Back end reachable: " : "Back end not reachable: ") + s.origin +
                      (answered ? "" : " (" + s.probe->error() + ")"));
        s.reachable = answered;
        s.probed = true;
        s.probe.reset();
        s.nextProbe = client.Now() + (answered ? PROBE_INTERVAL : RETRY_INTERVAL);
    }
    if (s.switchedOff || s.origin.empty() || s.probe) return;
    const double now = client.Now();
    if (s.probed && now < s.nextProbe) return;
    if (!client.HasRoom()) return;
    s.probe = WebRequest::Head(s.origin);
    s.probe->timeoutSeconds = PROBE_TIMEOUT;
    ++s.probes;
    client.Start(s.probe);
}

void Reachability::Reset() {
    State& s = S();
    if (s.probe) s.probe->Abort();
    s = State{};
}

namespace {
const ProcessState::Registration g_processReset("engine::Reachability", &Reachability::Reset);
}

}  // namespace engine
