#include "game/rewards/TutorialBehaviours.h"

#include "engine/template/Templates.h"
#include "framework/audio/AudioComponents.h"
#include "framework/localization/LangItem.h"
#include "framework/ui/UIComponents.h"
#include "game/rewards/CareerDialog.h"
#include "game/rewards/GuideManager.h"
#include "game/rewards/NoMoneyDialog.h"
#include "game/rewards/QuitGameDialog.h"
#include "game/rewards/RateDialog.h"
#include "game/rewards/SettingDialog.h"
#include "game/rewards/TimeLabel.h"

namespace game {

void RegisterTutorialBehaviours() {
    using engine::Templates;
    // The hangar's dialog controller, back buttons and sound switches are framework components.
    framework::UIComponents::Register();
    framework::AudioComponents::Register();
    Templates::RegisterBehaviour<GuideManager>("GuideManager");
    Templates::RegisterBehaviour<SettingDialog>("SettingDialog");
    Templates::RegisterBehaviour<HangarLanguageSteps>("HangarLanguageSteps");
    Templates::RegisterBehaviour<framework::LangItem>("LangItem");
    Templates::RegisterBehaviour<NoMoneyDialog>("NoMoneyDialog");
    Templates::RegisterBehaviour<CareerDialog>("CareerDialog");
    Templates::RegisterBehaviour<QuitGameDialog>("QuitGameDialog");
    Templates::RegisterBehaviour<QuitPrompt>("QuitPrompt");
    Templates::RegisterBehaviour<RateDialog>("RateDialog");
    Templates::RegisterBehaviour<TimeLabel>("TimeLabel");
}

}  // namespace game
