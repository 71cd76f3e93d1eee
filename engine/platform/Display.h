#pragma once
#include <string>

namespace engine {

// Whether a window can be shown here.
struct DisplayStatus {
    bool available = false;
    // SDL's video driver name, or why none started.
    std::string detail;
};

// Probes SDL's video subsystem: unavailable when it cannot start, has no display, or runs a
// driver that shows nothing ("dummy", "offscreen"). Leaves the subsystem started only when available.
DisplayStatus ProbeDisplay();

// The one line the game prints when there is no display: the reason and a pointer at --headless.
std::string NoDisplayMessage(const DisplayStatus& status);

}  // namespace engine
