#pragma once
#include "engine/core/Object.h"
#include "engine/decimal/decimal.h"
#include "framework/ui/SingleUiBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Text;
}  // namespace engine

namespace game {

// The no-money dialog: a purchase found too few coins; a video pays five minutes of the runway's
// earnings. A video not ready or not watched to the end grants nothing and leaves it open.
class NoMoneyDialog : public framework::SingleUiBehaviour<NoMoneyDialog> {
public:
    static constexpr const char* RESOURCE = "UI/NoMoneyDialog";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    // Seconds of runway earnings offered.
    static constexpr int OFFER_SECONDS = 300;

    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Button> videoButton;
    engine::Ref<engine::Button> closeButton;

    static void Show();
    // The coins offered.
    const engine::decimal& getCoin() const { return _getCoin; }
    // The video button: on a completed video the coins, then the dialog closes.
    void OnFreeGetClick();
    void OnUIShow(const framework::UIArgs& args) override;

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    engine::decimal _getCoin;
};

}  // namespace game
