#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>

#include "backend/Faults.h"
#include "backend/RequestLog.h"
#include "backend/Settings.h"
#include "backend/Store.h"

namespace backend {

// What endpoint groups work with. Owned by the Backend; outlives every request.
struct Services {
    Store& store;
    SettingsFile& settings;
    FaultTable& faults;
    // Unix seconds.
    std::function<std::int64_t()> now;
    // Serves the test control routes (/control/...).
    bool control = false;
    // The last request of each path; kept only with control on.
    RequestLog* requests = nullptr;
    // The hot-update patch set served by the update check: index.json and files/ (made by
    // tools/patch/make_patch.py).
    std::filesystem::path patchDir;
};

}  // namespace backend
