#include "game/rewards/FlyItem.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/Camera.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hangar/Utils.h"

namespace game {

void FlyItem::DeclareFields(engine::FieldBinder& b) {
    b.Bind("diamondTarget", diamondTarget);
}

void FlyItem::Awake() {
    _diamondTemplate = engine::Template::Load(DIAMOND_TEMPLATE);
}

void FlyItem::FlyDiamond(engine::Vector3 origin) {
    StartRoutine(FlyDiamondIEnum(origin));
}

engine::Vector3 FlyItem::TargetPosition() const {
    if (!diamondTarget) return {0, 0, 0};
    auto* rt = diamondTarget->GetComponent<engine::RectTransform>();
    engine::Camera* cam = engine::Camera::main();
    if (!rt || !rt->canvas() || !cam) return diamondTarget->position();
    engine::Canvas::UpdateAllLayouts();
    auto c = rt->CanvasCorners();
    engine::Vector2 screen = rt->canvas()->CanvasToScreen({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y, 0};
}

engine::Routine FlyItem::FlyDiamondIEnum(engine::Vector3 origin) {
    co_await engine::WaitForSeconds(0.2f);
    int rounds = engine::Random::Range(5, 8);
    for (int r = 0; r < rounds; ++r) {
        co_await engine::WaitForSeconds(0.05f);
        int n = engine::Random::Range(2, 5);
        engine::Vector3 target = TargetPosition();
        for (int i = 0; i < n; ++i) {
            engine::Node* d = _diamondTemplate ? engine::Instantiate(_diamondTemplate, node()) : nullptr;
            if (!d) co_return;
            ++_made;
            d->SetPosition(origin);
            Utils::MoveToTarget(this, d, target, FLIGHT_SPEED);
        }
    }
}

}  // namespace game
