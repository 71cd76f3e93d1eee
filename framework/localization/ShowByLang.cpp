/*
 * Sets the visibility of objects from the language current at Awake. Nothing here listens for
 * language changes, so a later switch leaves it as it was.
 */
#include "framework/localization/ShowByLang.h"

#include <algorithm>

#include "framework/localization/Localization.h"

namespace framework {

void ShowByLang::Awake() {
    bool match = std::find(langs.begin(), langs.end(), Localization::Language()) != langs.end();
    // With empty langs nothing matches, so show hides the objects and its opposite shows them.
    bool visible = show ? match : !match;
    if (Targets.empty()) {
        node()->SetActive(visible);
        return;
    }
    for (auto& target : Targets) {
        if (target) target->SetActive(visible);
    }
}

}  // namespace framework
