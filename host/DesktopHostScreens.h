#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "host/DesktopHost.h"

namespace engine {
class Button;
class Engine;
class FieldBinder;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace host {

class DesktopHost;

// The simulated video or interstitial ad of "UI/DesktopAd": shows the host's current ad, its
// countdown and progress, moves the placeholder with the ad's own elapsed time, closes the ad
// early when the close button is pressed and by itself once the countdown has run out.
class DesktopAdScreen : public engine::Component {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> hint;
    engine::Ref<engine::Text> placement;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::RectTransform> plane;
    engine::Ref<engine::RectTransform> clouds;

    // Template fields: the paths of the parts above.
    void DeclareFields(engine::FieldBinder& b);
    // The host whose ad this screen shows; the screen does nothing once it is gone.
    void SetHost(std::weak_ptr<DesktopHost> host);
    // Redraws from the host's current ad; closes it when its countdown has run out.
    void Refresh();
    // The countdown line for whole seconds left: "Reward in 5 s" (video), "Ad ends in 5 s".
    static std::string CountdownText(bool rewarded, float remaining);
    // Under the countdown: how to earn the reward, and when (or that) the video can be skipped.
    static std::string HintText(const DesktopHost::AdSession& ad);
    // Which placement asked: "Placement: ADPlace_5"; the shared rewarded placement "" is named.
    static std::string PlacementText(bool rewarded, const std::string& placement);

protected:
    void Awake() override;
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override;

private:
    std::weak_ptr<DesktopHost> _host;
};

// The simulated store checkout of "UI/DesktopCheckout": the product's name and price from the
// order data, Pay and Cancel.
class DesktopCheckoutScreen : public engine::Component {
public:
    engine::Ref<engine::Text> product;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Button> payBtn;
    engine::Ref<engine::Button> cancelBtn;

    // Template fields: the paths of the parts above.
    void DeclareFields(engine::FieldBinder& b);
    // The host whose checkout this screen shows.
    void SetHost(std::weak_ptr<DesktopHost> host);
    // Shows the current checkout's product and price.
    void Refresh();
    // The product line of order data: "name", else "desc", else "Product " + "id", else "Product".
    static std::string ProductText(const std::string& orderJson);
    // The price line of order data: "usPrice" as "$4.99", else "cnPrice" as "¥30.00", else "".
    static std::string PriceText(const std::string& orderJson);

protected:
    void Awake() override;

private:
    std::weak_ptr<DesktopHost> _host;
};

// Puts a nine-slice sprite of the "Atlas/UISlices" atlas on the Image of its object (templates
// name sprites by file, which carries no border).
class HostSlicedSprite : public engine::Component {
public:
    std::string atlas = "Atlas/UISlices";
    std::string sprite;

    // Template fields "atlas" and "sprite" (the atlas entry's name).
    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
};

// Makes the desktop host's simulated ad and checkout visible: each is a full-screen overlay on its
// own root canvas, sorted above every other canvas (dialogs and toasts included), kept across scene
// loads, shown while the host has that ad or checkout and gone once it has not.
class DesktopHostScreens {
public:
    static constexpr const char* AD_TEMPLATE = "UI/DesktopAd";
    static constexpr const char* CHECKOUT_TEMPLATE = "UI/DesktopCheckout";
    // The overlays' canvas sorting order (the game's own canvases stay far below).
    static constexpr int SORTING_ORDER = 30000;

    // Registers the screens' template behaviours and follows the host (its onScreenChanged, kept
    // and still called, plus a check at the start of every frame of eng, which rebuilds an overlay
    // that a scene teardown took away). Once per engine, after the template reader is installed.
    static void Install(const std::shared_ptr<DesktopHost>& host, engine::Engine& eng);
    // Registers "DesktopAdScreen", "DesktopCheckoutScreen" and "HostSlicedSprite" by type name.
    static void RegisterBehaviours();
};

}  // namespace host
