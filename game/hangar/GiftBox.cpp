#include "game/hangar/GiftBox.h"

#include "engine/animator/Animator.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/PlayerLevel.h"
#include "game/hangar/Utils.h"

namespace game {

void GiftBox::DeclareFields(engine::FieldBinder& b) {
    b.Bind("boxRenderer", boxRenderer);
    b.Asset("higherBox", higherBox);
    b.Bind("anim", anim);
}

void GiftBox::SetBox(int index, ParkingPlace* place, bool isHigher) {
    planeIndex = index;
    parkPlace = place;
    IsHigher = isHigher;
    if (isHigher && boxRenderer && higherBox) boxRenderer->sprite = higherBox;
    if (isHigher && anim) anim->SetTrigger("higher");
}

void GiftBox::StartAutoOpen() {
    // Goes through the normal tap checks, so a dialog open at that moment leaves the box closed,
    // waiting for a tap.
    _autoOpen = engine::Timer::Schedule(this, AUTO_OPEN_DELAY, [this] { OnTap(); });
}

void GiftBox::OpenBox() {
    _opened = true;
    if (anim) anim->SetTrigger("open");
}

void GiftBox::OnTap() {
    if (HomeController::IsDialogShowed() || _opened) return;
    if (IsHigher) {
        HangarSeams::Of(*this).Dialogs().ShowGiftBox(this);
        return;
    }
    OpenBox();
    engine::Timer::Schedule(this, SPAWN_DELAY, [this] {
        if (HomeController::Ins && parkPlace)
            HomeController::Ins->SpawnAPlane(planeIndex, parkPlace.Get(), false);
        HangarSeams::Of(*this).Guide().RestartHints();
        if (PlayerLevel::GetPlayerLevel() > 3) Utils::ShowInter("openBox");
        engine::Destroy(node());
    }).Detach();
}

}  // namespace game
