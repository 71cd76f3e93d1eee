#include "game/rewards/TutorialBehaviours.h"

#include "engine/template/Templates.h"
#include "game/rewards/GuideManager.h"

namespace game {

void RegisterTutorialBehaviours() {
    using engine::Templates;
    Templates::RegisterBehaviour<GuideManager>("GuideManager");
}

}  // namespace game
