#pragma once
#include <optional>
#include <string>

#include "backend/Store.h"
#include "framework/json/JToken.h"

namespace backend {

// Most entries one upload may carry (the centre sends at most 50).
constexpr int kMaxUploadEntries = 1000;

// Reads the "P" of a "Report.Upload": {"logs": [entry...], "time", and with an open entry "appId",
// "pkgType", "pkgVersion", "udid", "info"}. Elements of "logs" that are not objects are left out
// and counted in skipped. Nothing (and the reason) when "logs" is not an array or is too long.
std::optional<UploadBatch> ReadUpload(const framework::JObjectPtr& params, int& skipped, std::string& error);

}  // namespace backend
