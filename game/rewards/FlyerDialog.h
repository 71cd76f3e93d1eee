#pragma once
#include "engine/core/Object.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Node;
class Text;
}  // namespace engine

namespace game {

// The flyer's offer: for a video, 60 diamonds or the five-fold runway rate for 60 s. Pauses the
// gift-box drops and freezes the flyer while open; closing it in any way hides the flyer and
// starts a new interval.
class FlyerDialog : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/FlyerDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr int RubyCount = 60;

    engine::Ref<engine::Node> moreEarn, ruby;
    engine::Ref<engine::Text> rubyText;
    engine::Ref<engine::Button> adBtn, closeBtn;

    static void Show();
    void OnUIShow(const framework::UIArgs& args) override;
    void OnUIClose() override;
    void AdClick();
    // Gives the offer after a watched video.
    void GetReward();
    // Ends the offer (isGet: the reward was taken) and closes the dialog.
    void CloseDialog(bool isGet);
    bool isFiveEarn() const { return _isFiveEarn; }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    // Gives the flyer and the drops back; reports whether the reward was taken. Runs once.
    void Finish(bool isGet);

    bool _isFiveEarn = false;
    bool _finished = false;
};

}  // namespace game
