#pragma once
#include "engine/core/Object.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Animator;
class Button;
class FieldBinder;
class Image;
class Text;
}  // namespace engine

namespace game {

// The new-plane dialog: the two merged planes and the new one, its name and its shop bars.
class MergePlane : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/MergePlane";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr float BAR_TIME = 0.5f;

    engine::Ref<engine::Image> left;
    engine::Ref<engine::Image> right;
    engine::Ref<engine::Image> center;
    engine::Ref<engine::Image> hide;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Text> planeName;
    engine::Ref<engine::Image> speedImg;
    engine::Ref<engine::Image> earningImg;
    engine::Ref<engine::Button> closeBtn;

    // Opens the dialog over the hangar for the merged-from index (backdrop, then the dialog).
    static void Show(int index);
    // Fills the dialog for the merged-from index.
    void OnUIShowArgs(int index);
    bool DeliverShowArgs(const framework::UIArgs& args) override;

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
};

}  // namespace game
