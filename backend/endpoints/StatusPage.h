#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "backend/Store.h"

namespace backend {

// Text made safe inside HTML element content and quoted attribute values.
std::string HtmlEscape(std::string_view text);
// The feedback page the game's feedback link opens: who asked (every text escaped).
std::string FeedbackHtml(std::string_view appId, std::string_view udid, std::string_view uid);
// The status page for a snapshot of the store.
std::string StatusHtml(const StoreStatus& status, std::int64_t now);

}  // namespace backend
