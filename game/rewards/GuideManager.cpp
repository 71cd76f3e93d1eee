#include "game/rewards/GuideManager.h"

#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/Plane.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"

namespace game {

using engine::Vector3;

namespace {

// The first hangar place holding a plane (place order), or -1.
int FirstPlanePlace() {
    ParkingManager* pm = ParkingManager::Ins;
    if (!pm) return -1;
    for (int i = 0; i < pm->PlaceCount(); ++i) {
        ParkingPlace* place = pm->GetPlace(i);
        if (place && place->GetPlane()) return i;
    }
    return -1;
}

int PlaceOf(const Plane* plane) {
    return plane && plane->parkingPlace ? plane->parkingPlace->GetPlaceIndex() : -1;
}

void SetShown(const engine::Ref<engine::Node>& n, bool shown) {
    if (n) n->SetActive(shown);
}

class TutorialGuide final : public HangarGuide {
public:
    int Step() override { return GuideManager::Ins ? GuideManager::Ins->ShowGuide : 0; }
    void Advance(float afterSeconds) override {
        if (GuideManager::Ins) GuideManager::Ins->UpdateAfter(afterSeconds);
    }
    void Hide() override {
        if (GuideManager::Ins) GuideManager::Ins->HideGuides();
    }
    void RestartHints() override {
        if (HomeController::Ins) HomeController::Ins->GetTip();
    }
    void HideHintOn(Plane* plane) override {
        if (HomeController::Ins) HomeController::Ins->HideTip(plane);
    }
    void HideBuyHint() override {
        if (HomeController::Ins) HomeController::Ins->HideBuyTip();
    }
};

}  // namespace

std::unique_ptr<HangarGuide> GuideManager::MakeSeam() {
    return std::make_unique<TutorialGuide>();
}

void GuideManager::DeclareFields(engine::FieldBinder& b) {
    b.Bind("buyGuide", buyGuide);
    b.Bind("mergeGuide", mergeGuide);
    b.Bind("returnGuide", returnGuide);
    b.Bind("finger", finger);
    b.Bind("startGuide", startGuide);
    b.Bind("tip", tip);
    b.Bind("tipText", tipText);
}

void GuideManager::ShowTip(const char* key) {
    if (tipText) tipText->text = framework::LocalizedUtil::t(key);
    SetShown(tip, true);
}

void GuideManager::Awake() {
    SetShown(tip, false);
    SetShown(buyGuide, false);
    SetShown(mergeGuide, false);
    SetShown(returnGuide, false);
    SetShown(startGuide, false);
}

void GuideManager::OnEnable() {
    if (_wasEnabled && !Utils::IsGuideDone()) UpdateAfter(0.5f);
    _wasEnabled = true;
}

void GuideManager::OnDisable() {
    _updateNum = 0;
}

void GuideManager::UpdateAfter(float time) {
    ++_updateNum;
    StartRoutine(UpdateRoutine(time));
}

engine::Routine GuideManager::UpdateRoutine(float time) {
    co_await engine::WaitForSeconds(time);
    // Only the last of overlapping requests goes on.
    if (_updateNum-- != 1) co_return;
    while (HomeController::IsDialogShowed()) co_await engine::WaitForSeconds(DIALOG_RECHECK);
    Evaluate();
}

void GuideManager::Evaluate() {
    if (Utils::GetBuyedPlane() < 2) {
        ShowBuy();
    } else if (!Utils::GetMergedPlane()) {
        ShowMerge();
    } else if (!Utils::GetRunnedPlane()) {
        ShowStart();
    } else if (!Utils::GetReturnedPlane()) {
        ShowReturn();
    } else {
        HideGuides();
    }
}

void GuideManager::HideGuides() {
    StopAnimations();
    SetShown(buyGuide, false);
    SetShown(mergeGuide, false);
    SetShown(returnGuide, false);
    SetShown(startGuide, false);
    SetShown(tip, false);
    ShowGuide = 0;
    _fromPlace = _toPlace = -1;
}

void GuideManager::StopAnimations() {
    _sequence.Kill();
    _pulse.Kill();
    _sequence = {};
    _pulse = {};
}

void GuideManager::ShowBuy() {
    StopAnimations();
    SetShown(mergeGuide, false);
    SetShown(returnGuide, false);
    SetShown(startGuide, false);
    ShowGuide = 1;
    _fromPlace = _toPlace = -1;
    SetShown(buyGuide, true);
    Pulse(buyGuide.Get());
    ShowTip("BuyGuide_Tip");
}

void GuideManager::ShowMerge() {
    StopAnimations();
    SetShown(buyGuide, false);
    SetShown(returnGuide, false);
    SetShown(startGuide, false);
    ShowGuide = 2;
    // The pair to merge: the first equal pair in place order; the later one is dragged onto the
    // earlier one (the tutorial's drops are kept to the first two places).
    _fromPlace = _toPlace = -1;
    if (ParkingManager::Ins) {
        std::vector<Plane*> pair = ParkingManager::Ins->GetMergePlane();
        if (pair.size() == 2) {
            _toPlace = PlaceOf(pair[0]);
            _fromPlace = PlaceOf(pair[1]);
        }
    }
    SetShown(mergeGuide, true);
    ShowTip("MergeGuide_Tip");
    ParkingManager* pm = ParkingManager::Ins;
    if (pm && mergeGuide && _fromPlace >= 0 && _toPlace >= 0)
        Slide(mergeGuide.Get(), pm->GetPlace(_fromPlace)->node()->position(),
              pm->GetPlace(_toPlace)->node()->position());
}

void GuideManager::ShowStart() {
    SetShown(buyGuide, false);
    SetShown(mergeGuide, false);
    SetShown(returnGuide, false);
    StopAnimations();
    ShowGuide = 3;
    _fromPlace = FirstPlanePlace();
    _toPlace = -1;
    ParkingManager* pm = ParkingManager::Ins;
    RunSlotManager* rs = RunSlotManager::Ins;
    if (finger && pm && rs && _fromPlace >= 0) {
        Vector3 lane =
            rs->node()->childCount() > 0 ? rs->node()->GetChild(0)->position() : rs->node()->position();
        Slide(finger.Get(), pm->GetPlace(_fromPlace)->node()->position(), lane);
    }
    SetShown(startGuide, true);
    ShowTip("RunGuide_Tip");
}

void GuideManager::ShowReturn() {
    int first = FirstPlanePlace();
    ParkingManager* pm = ParkingManager::Ins;
    Plane* plane = (pm && first >= 0) ? pm->GetPlace(first)->GetPlane() : nullptr;
    // Nothing to call back yet (the plane is still taking off): the state stays as it is.
    if (!plane || !plane->flying) return;
    StopAnimations();
    SetShown(buyGuide, false);
    SetShown(mergeGuide, false);
    SetShown(startGuide, false);
    ShowGuide = 4;
    _fromPlace = first;
    _toPlace = -1;
    if (returnGuide) {
        returnGuide->SetLocalPosition(UiPoint(returnGuide.Get(), plane->node()->position()));
        returnGuide->SetActive(true);
        Pulse(returnGuide.Get());
    }
    ShowTip("ReturnGuide_Tip");
}

Vector3 GuideManager::UiPoint(const engine::Node* uiNode, Vector3 world) const {
    engine::Camera* cam = engine::Camera::main();
    auto* rt = uiNode ? uiNode->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!cam || !canvas) return uiNode ? uiNode->localPosition() : Vector3{};
    Vector3 screen = cam->WorldToScreenPoint(world);
    engine::Vector2 p = canvas->ScreenToCanvas({screen.x, screen.y});
    return {p.x, p.y, 0.0f};
}

void GuideManager::Slide(engine::Node* n, Vector3 fromWorld, Vector3 toWorld) {
    if (!n) return;
    Vector3 from = UiPoint(n, fromWorld);
    Vector3 to = UiPoint(n, toWorld);
    n->SetLocalPosition(from);
    _sequence = engine::Tween::NewSequence()
                    .Append(engine::Tween::LocalMove(n, to, SLIDE_TIME).SetEase(engine::Ease::Linear))
                    .AppendInterval(SLIDE_PAUSE)
                    .Loops(-1)
                    .SetTarget(n);
}

void GuideManager::Pulse(engine::Node* n) {
    if (!n) return;
    n->SetLocalScale(1.0f);
    _pulse = engine::Tween::NewSequence()
                 .Append(engine::Tween::Scale(n, 0.8f, 0.3f))
                 .Append(engine::Tween::Scale(n, 1.0f, 0.3f))
                 .Loops(-1)
                 .SetTarget(n);
}

}  // namespace game
