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

class GiftBox;

// A higher gift box's offer: a 120 s speed x2 boost (free below player level 7, for a video from
// then on) or a senior box of up to four planes (for a video or 50 diamonds). The box goes when
// the dialog closes.
class GiftBoxDialog : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/GiftBoxDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr int RubyCost = 50;
    static constexpr int SPEED_SECONDS = 120;

    engine::Ref<engine::Node> adButton, rubyButton, receiveButton, box, speedX2;
    engine::Ref<engine::Text> title, rubyText;
    engine::Ref<engine::Button> adBtn, rubyBtn, receiveBtn, closeBtn;

    static void Show(GiftBox* giftBox);
    void OnUIShowArgs(GiftBox* giftBox);
    bool DeliverShowArgs(const framework::UIArgs& args) override;
    void OnUIClose() override;

    void AdClick();
    void RubyClick();
    void ReceiveClick();
    void CloseDialog();
    bool isSpeedX2() const { return _isSpeedX2; }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    void Complete();
    // Lets the drops go on and removes the box. Runs once.
    void Finish();

    bool _isSpeedX2 = false;
    bool _finished = false;
    engine::Ref<GiftBox> _giftBox;
};

}  // namespace game
