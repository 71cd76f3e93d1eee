#include "game/hangar/MergePlane.h"

#include <string>
#include <vector>

#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/template/FieldBinder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/MenuBackBtn.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/PlaneSprite.h"

namespace game {

void MergePlane::Show(int index) {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[MergePlane] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE}, framework::MakeUIArgs(index));
}

// These strings are the keys the template's fields are matched by, so a rename has to be made on
// both sides.
void MergePlane::DeclareFields(engine::FieldBinder& b) {
    b.Bind("left", left);
    b.Bind("right", right);
    b.Bind("center", center);
    b.Bind("hide", hide);
    b.Bind("anim", anim);
    b.Bind("planeName", planeName);
    b.Bind("speedImg", speedImg);
    b.Bind("earningImg", earningImg);
    b.Bind("closeBtn", closeBtn);
}

void MergePlane::Awake() {
    // A back button on the close control (which the back key also presses) closes by itself.
    if (closeBtn && !closeBtn->node()->GetComponent<framework::MenuBackBtn>())
        closeBtn->onClick.AddListener([] {
            if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
        });
}

bool MergePlane::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &MergePlane::OnUIShowArgs, args);
}

void MergePlane::OnUIShowArgs(int index) {
    HangarSeams::Of(*this).Presentation().PlaySound(SoundOther::MergeNew, 1.0f);
    auto show = [](const engine::Ref<engine::Image>& img, int i) {
        if (!img || !PlaneSprite::Ins) return;
        img->sprite = PlaneSprite::Ins->GetSpriteByIndex(i, PlaneType::Side);
        img->SetNativeSize();
    };
    // The two merged planes, and the new plane one index up.
    show(left, index);
    show(right, index);
    show(hide, index + 1);
    show(center, index + 1);
    if (anim) anim->Play("MergePlane");
    GameData* data = GameData::Ins;
    if (planeName && data) planeName->text = data->GetPlaneName(index);
    float speed = 0.0f, earning = 0.0f;
    if (data && index >= 0 && index < static_cast<int>(data->PlaneInfos.size())) {
        speed = data->PlaneInfos[index].Speed;
        earning = data->PlaneInfos[index].Earnings;
    }
    auto fill = [this](const engine::Ref<engine::Image>& img, float to) {
        if (!img) return;
        img->SetFillAmount(0.0f);
        engine::Ref<engine::Image> target = img;
        engine::Tween::Value(0.0f, to, BAR_TIME, [target](float v) {
            if (target) target->SetFillAmount(v);
        }).SetTarget(this);
    };
    fill(speedImg, speed);
    fill(earningImg, earning);
    CPlayerPrefs::Save();
}

}  // namespace game
