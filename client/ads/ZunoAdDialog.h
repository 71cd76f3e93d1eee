#pragma once
#include <functional>

#include "client/ads/ZunoAdInfo.h"
#include "engine/core/Object.h"
#include "engine/time/Timer.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Image;
class Node;
}  // namespace engine

namespace client {

// The house-ad dialog: the ad's picture, the QR code of its link, a caption for install or view
// ads, a "Get reward" button that claims the reward and a back button that appears after
// BACK_DELAY seconds. Closing it asks the advertising module for the next ad.
class ZunoAdDialog : public framework::UIBehaviour {
public:
    static constexpr const char* BACKDROP = "UI/AlphaBGBlock";
    static constexpr const char* RESOURCE = "UI/ZunoAdDialog";
    static constexpr float BACK_DELAY = 3.0f;
    // The tip of a claim on an ad already rewarded.
    static constexpr const char* ALREADY_REWARDED = "奖励已经领取过啦";

    // Opens the block backdrop and the dialog on the menu module's stack with onReward when the
    // advertising module holds a current ad; otherwise nothing.
    static void Show(std::function<void(bool)> onReward);
    // The dialog on show, or null.
    static ZunoAdDialog* Opened();

    engine::Ref<engine::Image> img;
    engine::Ref<engine::Image> QRCode;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Node> goInstall;
    engine::Ref<engine::Node> goView;
    // The claim control.
    engine::Ref<engine::Button> btnReward;
    ZunoAdInfoPtr info;
    std::function<void(bool)> onReward;

    void OnUIShowArgs(std::function<void(bool)> reward);
    bool DeliverShowArgs(const framework::UIArgs& args) override;
    // Runs the base close step, then the advertising module's CloseZunoAd.
    void OnUIClose() override;
    // Claims the reward: a rewarded ad only shows the tip; a granted reward closes the dialog;
    // onReward hears every answer. A claim while one is in flight is ignored.
    void GetReward();
    void ShowBackBtn();
    // Closes the dialog without calling onReward.
    void OnCloseClick();
    void DeclareFields(engine::FieldBinder& b);

    // True while a claim waits for its answer.
    bool claiming() const { return _claiming; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowPictures();

    engine::TimerHandle _backTimer;
    bool _claiming = false;
};

}  // namespace client
