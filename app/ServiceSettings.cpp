#include "app/ServiceSettings.h"

#include <vector>

#include "engine/core/Log.h"

namespace app {

client::ServiceBases ServiceSettings(const std::filesystem::path& dataDir,
                                     const std::optional<std::string>& backend) {
    std::vector<std::string> errors;
    client::ServiceBases bases =
        client::ServiceBases::FromFile(dataDir / client::ServiceBases::FILE_NAME, errors);
    for (const auto& line : errors) engine::Log::Error(line);
    if (backend) {
        // --backend replaces the addresses only; the file's TV-mode switch stays.
        const bool tvMode = bases.tvMode;
        bases = client::ServiceBases::All(*backend);
        bases.tvMode = tvMode;
    }
    if (bases.Any())
        engine::Log::Info("Services: centre " + bases.center + ", account " + bases.account + ", house ads " +
                          bases.houseAds + ", patches " + bases.patch);
    else
        engine::Log::Info("Services: none configured; running without a back end");
    return bases;
}

}  // namespace app
