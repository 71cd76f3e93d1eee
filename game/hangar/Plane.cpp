#include "game/hangar/Plane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/analytics/StatEvent.h"
#include "engine/animator/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerEvent.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Templates.h"
#include "engine/time/Timer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/hangar/Const.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/FlyPlane.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/PlaneLevel.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/PlayerLevel.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"

namespace game {

using engine::Vector3;

namespace {

// The integer part of 1.5^level, exact: 3^level / 2^level in 64 bits up to level 40 (a float
// power rounds up at levels 38 and 39).
int MergePoints(int level) {
    if (level <= 0) return 1;
    // 3^41 no longer fits in 64 bits, so higher levels use a double power, capped at the int
    // maximum, which 1.5^53 already passes.
    if (level > 40) return static_cast<int>(std::min(std::floor(std::pow(1.5, level)), 2147483647.0));
    uint64_t p = 1;
    for (int i = 0; i < level; ++i) p *= 3;
    // The shift divides by 2^level and drops the remainder: level 3 gives 27 >> 3 = 3, level 5
    // gives 243 >> 5 = 7.
    return static_cast<int>(p >> level);
}

}  // namespace

void Plane::DeclareFields(engine::FieldBinder& b) {
    b.Bind("sprites", sprites);
    b.Bind("anim", anim);
    b.Asset("flyPlanePrefab", flyPlanePrefab);
}

void Plane::SetPlane(int index) {
    level = PlaneLevel::FromIndex(index);
    HomeController::MarkHangarChanged();
    earnings = Utils::GetEarning(index);
    speed = 6.0f - 0.125f * static_cast<float>(index);
    engine::SpritePtr sprite =
        PlaneSprite::Ins ? PlaneSprite::Ins->GetSpriteByIndex(index, PlaneType::Side) : nullptr;
    for (auto& r : sprites)
        if (r) r->sprite = sprite;
}

void Plane::UpgradeLevel(int add) {
    engine::Tween::ShakeRotation(node(), 0.3f, 50.0f, 10).OnComplete([self = engine::Ref<Plane>(this), add] {
        if (!self) return;
        HangarSeams::Of(*self).Guide().HideHintOn(self.Get());
        self->SetPlane(PlaneLevel::ToIndex(self->level + add));
        HangarSeams::Of(*self).Guide().RestartHints();
    });
}

void Plane::SetSortingOrder(int order) {
    for (auto& r : sprites)
        if (r) r->sortingOrder = order;
}

void Plane::SetAlpha(float alpha) {
    for (auto& r : sprites)
        if (r) r->color = engine::Color(1, 1, 1, alpha);
}

void Plane::SetSpritesVisible(bool visible) {
    for (auto& r : sprites)
        if (r) r->SetEnabled(visible);
}

void Plane::SnapBack() {
    if (parkingPlace) node()->SetPosition(parkingPlace->node()->position());
}

void Plane::OnPointerDown(const engine::PointerEvent&) {
    if (!HomeController::IsDialogShowed() && HomeController::Ins) HomeController::Ins->PlaneIsPress = true;
}

void Plane::OnPointerDrag(const engine::PointerEvent& e) {
    if (HomeController::IsDialogShowed() || flying || _isMerging) return;
    HangarSeams::Of(*this).Guide().HideHintOn(this);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    Vector3 world = cam->ScreenToWorldPoint({e.screenPosition.x, e.screenPosition.y, 10.0f});
    node()->SetPosition(world);
    SetSortingOrder(HELD_ORDER);
}

void Plane::OnPointerUp(const engine::PointerEvent&) {
    if (HomeController::IsDialogShowed()) return;
    int g = HangarSeams::Of(*this).Guide().Step();
    bool t = g == 2 || g == 3;
    ParkingManager* pm = ParkingManager::Ins;
    RunSlotManager* rs = RunSlotManager::Ins;
    HomeController* home = HomeController::Ins;
    if (_isMerging) {
        // Both planes of a merge are already spent: no sale, take-off, swap or call-back may take
        // one of them before the merge removes them.
    } else if (flying) {
        FlyPlane* copy = _flyPlane.Get();
        if (copy && !copy->returning) {
            copy->Return();
            HomeController::MarkHangarChanged();
            if (rs) rs->StopAPlane(earnings);
        }
    } else {
        Vector3 pos = node()->position();
        ParkingPlace* target = pm ? pm->GetNearestPlace(pos) : nullptr;
        if (!target || target == parkingPlace.Get()) {
            if (rs && !rs->IsFull() && Utils::ComparePosition(pos, rs->node()->position(), 0.5f, 3.0f) &&
                g != 2) {
                StartFly();
                HangarSeams::Of(*this).Presentation().PlaySound(SoundOther::Run, 1.0f);
            } else if (home && home->deleteBin &&
                       Utils::ComparePosition(pos, home->deleteBin->position(), 0.5f, 0.5f) && !t) {
                DismantlePlane();
            } else {
                SnapBack();
            }
        } else if (!target->IsEmpty() || t) {
            Plane* other = target->GetPlane();
            if (t && other && target->GetPlaceIndex() >= 2) {
                SnapBack();
            } else if (!other || other->isMerging()) {
                SnapBack();
                HangarSeams::Of(*this).Presentation().PlaySound(SoundOther::Unswap, 1.0f);
            } else {
                node()->SetPosition(target->node()->position());
                if (other->level == level && level < PlaneSprite::PlaneCount()) {
                    Merge(other, false);
                } else {
                    HangarSeams::Of(*this).Guide().HideHintOn(other);
                    HangarSeams::Of(*this).Guide().RestartHints();
                    ParkingPlace* old = parkingPlace.Get();
                    parkingPlace = target;
                    node()->SetParent(target->node());
                    HomeController::MarkHangarChanged();
                    if (old) other->MoveToPlace(old);
                }
            }
        } else {
            node()->SetPosition(target->node()->position());
            parkingPlace = target;
            node()->SetParent(target->node());
            HomeController::MarkHangarChanged();
        }
    }
    SetSortingOrder(REST_ORDER);
    if (home) home->PlaneIsPress = false;
}

void Plane::StopFlyingNow() {
    if (!flying) return;
    flying = false;
    HomeController::MarkHangarChanged();
    // A copy on its way back left the runway rate and its lane when it was called back.
    bool returning = _flyPlane && _flyPlane->returning;
    if (!returning && RunSlotManager::Ins) RunSlotManager::Ins->StopAPlane(earnings);
    if (_flyPlane) engine::Destroy(_flyPlane->node());
    _flyPlane = nullptr;
}

void Plane::Merge(Plane* plane2, bool autoMerge) {
    if (!plane2 || _isMerging || plane2->_isMerging) return;
    _isMerging = true;
    plane2->_isMerging = true;
    if (!Utils::IsGuideDone()) {
        Utils::SetMergedPlane();
        HangarSeams::Of(*this).Guide().Hide();
        HangarSeams::Of(*this).Guide().Advance(1.0f);
    }
    engine::Ref<Plane> self(this), other(plane2);
    auto joined = [self, other] {
        if (self) {
            if (self->anim) self->anim->Play("Merge");
            self->SetSpritesVisible(false);
        }
        if (other) other->SetSpritesVisible(false);
    };
    if (autoMerge)
        engine::Tween::Move(plane2->node(), node()->position(), 0.2f).OnComplete(joined);
    else {
        plane2->node()->SetPosition(node()->position());
        joined();
    }
    int oldLevel = level;
    HomeController* home = HomeController::Ins;
    if (home) {
        engine::Timer::Schedule(
            home, autoMerge ? AUTO_MERGE_DELAY : MERGE_DELAY,
            [self, other, autoMerge, oldLevel] {
                HomeController* h = HomeController::Ins;
                HangarSeams& seams = h ? h->seams() : HangarSeams::Current();
                if (self) seams.Guide().HideHintOn(self.Get());
                if (other) seams.Guide().HideHintOn(other.Get());
                ParkingPlace* place = autoMerge ? (self ? self->parkingPlace.Get() : nullptr)
                                                : (other ? other->parkingPlace.Get() : nullptr);
                Plane* created =
                    (h && place) ? h->SpawnAPlane(PlaneLevel::ToIndex(oldLevel + 1), place, true) : nullptr;
                if (self) self->StopFlyingNow();
                if (other) other->StopFlyingNow();
                if (!autoMerge && self && created) self->PromoteLevel(created);
                if (self) engine::Destroy(self->node());
                if (other) engine::Destroy(other->node());
                HomeController::MarkHangarChanged();
                if (PlayerLevel::GetPlayerLevel() > 3) Utils::ShowInter("merge");
                seams.Daily().AddTask(TaskType::Merge, 1);
            })
            .Detach();
    }
    if (int newLevel = oldLevel + 1; newLevel > Utils::GetUnlockedPlaneLevel()) {
        Utils::SetUnlockedPlaneLevel(newLevel);
        if (home) home->ShowMergeNewPlane(PlaneLevel::ToIndex(oldLevel));
    } else {
        HangarSeams::Of(*this).Presentation().PlaySound(SoundOther::Merge, 1.0f);
    }
    PlayerLevel::AddExperience(MergePoints(oldLevel));
    HangarSeams::Of(*this).Guide().RestartHints();
}

void Plane::PromoteLevel(Plane* plane) {
    if (!Utils::IsGuideDone() || !plane) return;
    if (engine::Random::Range(0, 100) > 4) return;
    if (plane->level + 1 < Utils::GetUnlockedPlaneLevel() && HomeController::Ins) {
        engine::Ref<Plane> target(plane);
        HomeController::Ins->WaitShowDialog(
            [target] {
                if (target)
                    HangarSeams::Of(*target).Dialogs().ShowFreeUpgrade(PlaneLevel::ToIndex(target->level),
                                                                       target.Get(), 1);
            },
            0.0f);
    }
}

void Plane::DismantlePlane() {
    HangarSeams::Of(*this).Presentation().PlaySound(SoundOther::Goal, 1.0f);
    CurrencyController::AddCoin(Utils::GetPrice(PlaneLevel::ToIndex(level)) *
                                engine::decimal::FromFloat(0.5f));
    if (HomeController::Ins) HomeController::Ins->ShowCoinEffect(node()->position(), true);
    engine::Destroy(node());
    HomeController::MarkHangarChanged();
    HangarSeams::Of(*this).Analytics().Event(client::StatEvent::PlaneSell.id(),
                                             {{"解锁等级", std::to_string(Utils::GetUnlockedPlaneLevel())}});
}

void Plane::MoveToPlace(ParkingPlace* newPlace) {
    if (!newPlace) return;
    parkingPlace = newPlace;
    node()->SetParent(newPlace->node(), false);
    HomeController::MarkHangarChanged();
    engine::Tween::Move(node(), newPlace->node()->position(), 3.0f * speed)
        .SpeedBased()
        .SetEase(engine::Ease::Linear);
}

void Plane::StartFly() {
    if (Utils::IsGuideDone()) {
        HangarSeams::Of(*this).Guide().RestartHints();
    } else {
        Utils::SetRunnedPlane();
        HangarSeams::Of(*this).Guide().Hide();
        HangarSeams::Of(*this).Guide().Advance(3.0f);
    }
    flying = true;
    _takeOffPending = false;
    HomeController::MarkHangarChanged();
    FlyPlane* copy = SpawnAPlane();
    _flyPlane = copy;
    RunSlotManager* rs = RunSlotManager::Ins;
    if (copy) {
        if (rs && rs->node()->childCount() > 0)
            copy->node()->SetPosition(rs->node()->GetChild(0)->position());
        copy->FlyARound();
    }
    SnapBack();
    SetAlpha(0.5f);
    if (rs) rs->RunAPlane(earnings);
}

void Plane::StartFlyInSecond(float time) {
    // By then the player may have sent it off already, or merged it.
    _takeOffPending = true;
    engine::Timer::Schedule(this, time, [this] {
        _takeOffPending = false;
        if (!flying && !_isMerging) StartFly();
    }).Detach();
}

FlyPlane* Plane::SpawnAPlane() {
    if (!flyPlanePrefab) return nullptr;
    engine::Node* parent = RunSlotManager::Ins ? RunSlotManager::Ins->node()->parent() : nullptr;
    engine::Node* n = engine::Instantiate(flyPlanePrefab, parent);
    if (!n) return nullptr;
    n->SetPosition({0, 0, 0});
    FlyPlane* copy = n->GetComponent<FlyPlane>();
    if (!copy) copy = n->AddComponent<FlyPlane>();
    copy->plane = this;
    if (copy->spriteRenderer && PlaneSprite::Ins)
        copy->spriteRenderer->sprite =
            PlaneSprite::Ins->GetSpriteByIndex(PlaneLevel::ToIndex(level), PlaneType::Up);
    if (GameData::StartScale) {
        Vector3 own = n->localScale();
        n->SetLocalScale(Vector3{0.2f, 0.2f, 1.0f});
        engine::Tween::Scale(n, own, 2.0f);
    }
    return copy;
}

void Plane::OnCompleteReturn() {
    SetAlpha(1.0f);
    flying = false;
    HomeController::MarkHangarChanged();
    _flyPlane = nullptr;
}

void Plane::FinishRound() {
    HangarSeams::Of(*this).Presentation().PlaySound(SoundOther::Goal, 1.0f);
    int lvl = Utils::GetUnlockedAirlineLevel();
    float factor = Const::AirlineIncreasePercent[RunSlotManager::ClampLevel(lvl)] * speed *
                   (HomeController::IsFiveRate ? 5.0f : 1.0f);
    CurrencyController::AddCoin(earnings * engine::decimal::FromFloat(factor));
    if (RunSlotManager::Ins) RunSlotManager::Ins->ShowGoalAnimation();
}

}  // namespace game
