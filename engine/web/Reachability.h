#pragma once
#include <string>
#include <string_view>

namespace engine {

class WebClient;

// Whether the back-end origin is configured and answering. The owner of a WebClient polls it
// every frame; it sends a HEAD request to the origin when one is due (any HTTP answer counts as
// reachable, a transport error or time-out as not). No origin, or switched off (the automation
// driver's network switch), reads as not reachable and sends nothing. Process-wide; Reset()
// returns it to the start of a run. Main thread only.
class Reachability {
public:
    // Seconds between probes while the origin answers, and while it does not.
    static constexpr double PROBE_INTERVAL = 30.0;
    static constexpr double RETRY_INTERVAL = 5.0;
    // Wall seconds a probe may take.
    static constexpr double PROBE_TIMEOUT = 3.0;

    // The origin to probe ("http://127.0.0.1:8080"); "" for a build without a back end. A new
    // origin is unknown (not reachable) until its first probe answers.
    static void SetOrigin(std::string origin);
    static const std::string& Origin();
    // Switched off, the network reads as not reachable whatever the origin does.
    static void SetSwitchedOff(bool off);
    static bool SwitchedOff();

    // True when an origin is set, the switch is on and the last probe got an answer.
    static bool IsReachable();
    // Probes taken since start (answered or not).
    static int ProbeCount();

    // Sends a probe when one is due and takes in the answer of the last one.
    static void Poll(WebClient& client);
    static void Reset();
};

}  // namespace engine
