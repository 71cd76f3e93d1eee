#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "framework/localization/LanguageEnum.h"

namespace framework {

// Shows or hides objects by the current language when created: visible = (language in langs)
// when show, the opposite otherwise; applied to Targets, or to its own node when Targets is empty.
class ShowByLang : public engine::Component {
public:
    std::vector<LanguageEnum> langs;
    bool show = true;
    std::vector<engine::Ref<engine::Node>> Targets;

protected:
    void Awake() override;
};

}  // namespace framework
