#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/time/Timer.h"

namespace engine {
class FieldBinder;
class SpriteRenderer;
class Animator;
}  // namespace engine

namespace game {

class ParkingPlace;

// A gift box waiting on a place with a plane inside. A plain box opens on a tap (or by itself when
// restored from the save) and leaves its plane on the place; a higher box opens through its dialog.
class GiftBox : public engine::Component {
public:
    static constexpr float AUTO_OPEN_DELAY = 3.0f;
    static constexpr float SPAWN_DELAY = 0.5f;

    engine::Ref<engine::SpriteRenderer> boxRenderer;
    engine::SpritePtr higherBox;
    engine::Ref<engine::Animator> anim;
    engine::Ref<ParkingPlace> parkPlace;
    int planeIndex = 0;
    bool IsHigher = false;

    // Stores the plane index, the place and the kind; a higher box shows its own look.
    void SetBox(int index, ParkingPlace* place, bool isHigher);
    // Runs the tap handler AUTO_OPEN_DELAY seconds later (unless the box is gone by then).
    void StartAutoOpen();
    // Marks the box opening and plays its "open" animation.
    void OpenBox();
    // The tap: ignored while a dialog is open or once opening; a higher box opens its dialog, a
    // plain one opens and, SPAWN_DELAY later, leaves its plane on the place and goes away.
    void OnTap();
    bool opened() const { return _opened; }
    // True while an automatic opening is pending.
    bool autoOpenPending() const { return _autoOpen.IsRunning(); }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void OnPointerUp(const engine::PointerEvent&) override { OnTap(); }

private:
    bool _opened = false;
    engine::TimerHandle _autoOpen;
};

}  // namespace game
