#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "client/ServiceBases.h"

namespace app {

// The web services' base addresses for a run: the settings file in dataDir (a missing file is a
// build without a back end), then `--backend` (already normalised) for all four services, which
// replaces whatever the file named. Each problem with the file is one error line in the log; the
// game starts on what was usable.
client::ServiceBases ServiceSettings(const std::filesystem::path& dataDir,
                                     const std::optional<std::string>& backend);

}  // namespace app
