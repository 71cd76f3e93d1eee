#include "game/hangar/HangarBehaviours.h"

#include "engine/template/Templates.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/TextLocalizedHelper.h"
#include "framework/widgets/WidgetComponents.h"
#include "game/hangar/CoinEffect.h"
#include "game/hangar/CurrencyCoin.h"
#include "game/hangar/CurrencyRuby.h"
#include "game/hangar/FlyPlane.h"
#include "game/hangar/GameData.h"
#include "game/hangar/GameMaster.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/MergePlane.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/Plane.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/PlayerLevel.h"
#include "game/hangar/RoadPath.h"
#include "game/hangar/RunSlot.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/StatsInfo.h"

namespace game {

void RegisterHangarBehaviours() {
    using engine::Templates;
    // The hangar screen carries the screen fitter and its world-fitting widgets.
    framework::WidgetComponents::Register();
    Templates::RegisterBehaviour<HomeController>("HomeController");
    Templates::RegisterBehaviour<GameMaster>("GameMaster");
    Templates::RegisterBehaviour<GameData>("GameData");
    Templates::RegisterBehaviour<PlaneSprite>("PlaneSprite");
    Templates::RegisterBehaviour<ParkingManager>("ParkingManager");
    Templates::RegisterBehaviour<ParkingPlace>("ParkingPlace");
    Templates::RegisterBehaviour<GiftBox>("GiftBox");
    Templates::RegisterBehaviour<Plane>("Plane");
    Templates::RegisterBehaviour<FlyPlane>("FlyPlane");
    Templates::RegisterBehaviour<RunSlotManager>("RunSlotManager");
    Templates::RegisterBehaviour<RunSlot>("RunSlot");
    Templates::RegisterBehaviour<RoadPath>("RoadPath");
    Templates::RegisterBehaviour<PlayerLevel>("PlayerLevel");
    Templates::RegisterBehaviour<StatsInfo>("StatsInfo");
    Templates::RegisterBehaviour<CoinEffect>("CoinEffect");
    Templates::RegisterBehaviour<CurrencyCoin>("CurrencyCoin");
    Templates::RegisterBehaviour<CurrencyRuby>("CurrencyRuby");
    Templates::RegisterBehaviour<MergePlane>("MergePlane");
    // Template labels read their text from the text tables: {"type": "TextLocalizedHelper", "Key": "..."}.
    // Built while no table is loaded (tests, tools), a label keeps the template's own text.
    Templates::RegisterComponent("TextLocalizedHelper",
                                 [](engine::Node* n, const engine::TemplateValue& v, engine::TemplateBuild&) {
                                     if (framework::LocalizedDict::Ins().Dict.empty())
                                         return static_cast<engine::Component*>(nullptr);
                                     auto* helper = n->AddComponent<framework::TextLocalizedHelper>();
                                     if (v["Key"].IsString()) helper->Key = v["Key"].AsString();
                                     return static_cast<engine::Component*>(helper);
                                 });
    RegisterFeatureBehaviours();
}

}  // namespace game
