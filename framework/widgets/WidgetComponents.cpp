#include "framework/widgets/WidgetComponents.h"

#include "engine/template/Templates.h"
#include "framework/widgets/FullScreen.h"
#include "framework/widgets/Motions.h"
#include "framework/widgets/ScreenFit.h"
#include "framework/widgets/ShowByFunc.h"
#include "framework/widgets/SmallWidgets.h"
#include "framework/widgets/TabBtn.h"
#include "framework/widgets/TweenOnUIShow.h"
#include "framework/widgets/UITweener.h"
#include "framework/widgets/WorldFit.h"

namespace framework {

void WidgetComponents::Register() {
    engine::Templates::RegisterBehaviour<ScreenFit>("ScreenFit");
    engine::Templates::RegisterBehaviour<FullScreen>("FullScreen");
    engine::Templates::RegisterBehaviour<ShowByFunc>("ShowByFunc");
    engine::Templates::RegisterBehaviour<TweenOnUIShow>("TweenOnUIShow");
    engine::Templates::RegisterBehaviour<TweenScale>("TweenScale");
    engine::Templates::RegisterBehaviour<TweenAlpha>("TweenAlpha");
    engine::Templates::RegisterBehaviour<TabBtn>("TabBtn");
    engine::Templates::RegisterBehaviour<UIRandomMove>("UIRandomMove");
    engine::Templates::RegisterBehaviour<BGMoveMent>("BGMoveMent");
    engine::Templates::RegisterBehaviour<Rotate>("Rotate");
    engine::Templates::RegisterBehaviour<Move>("Move");
    engine::Templates::RegisterBehaviour<SpriteFrameAnim>("SpriteFrameAnim");
    engine::Templates::RegisterBehaviour<FitCamera>("FitCamera");
    engine::Templates::RegisterBehaviour<CoverGameArea>("CoverGameArea");
    engine::Templates::RegisterBehaviour<MainCamera>("MainCamera");
    engine::Templates::RegisterBehaviour<TextWithIcon>("TextWithIcon");
    engine::Templates::RegisterBehaviour<BatteryIcon>("BatteryIcon");
    engine::Templates::RegisterBehaviour<LoadingItem>("LoadingItem");
    engine::Templates::RegisterBehaviour<MainBGManager>("MainBGManager");
    engine::Templates::RegisterBehaviour<ModTip>("ModTip");
}

}  // namespace framework
