#include "host/DesktopHostScreens.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/json/JToken.h"
#include "framework/resources/Atlas.h"
#include "host/DesktopHost.h"

namespace host {

namespace {

// Seconds the placeholder plane takes to cross the video frame once.
constexpr float PLANE_LAP = 4.0f;
// Half the distance the placeholder plane travels (the frame is 960 wide and clips it).
constexpr float PLANE_SPAN = 620.0f;

// ProductText and PriceText dereference the result unchecked, so this must give an object whatever
// text the order holds.
framework::JObjectPtr OrderOf(const std::string& orderJson) {
    return framework::JObject::OptParse(orderJson);
}

std::string Money(const char* symbol, double amount) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%.2f", symbol, amount);
    return buf;
}

}  // namespace

// ---- DesktopAdScreen ------------------------------------------------------------------------

void DesktopAdScreen::DeclareFields(engine::FieldBinder& b) {
    b.Bind("title", title);
    b.Bind("countdown", countdown);
    b.Bind("hint", hint);
    b.Bind("placement", placement);
    b.Bind("closeBtn", closeBtn);
    b.Bind("progress", progress);
    b.Bind("plane", plane);
    b.Bind("clouds", clouds);
}

// Redraws at once, so a new overlay does not wait for its first Update to show the ad's texts.
void DesktopAdScreen::SetHost(std::weak_ptr<DesktopHost> host) {
    _host = std::move(host);
    Refresh();
}

void DesktopAdScreen::Awake() {
    if (engine::Button* close = closeBtn.Get()) {
        // The listener holds a Ref instead of a raw this, so a press that comes after the screen
        // is destroyed reads null and does nothing.
        engine::Ref<DesktopAdScreen> self(this);
        close->onClick.AddListener([self] {
            DesktopAdScreen* screen = self.Get();
            if (screen == nullptr) return;
            if (auto h = screen->_host.lock()) h->CloseAd();
        });
    }
}

void DesktopAdScreen::Update() {
    Refresh();
}

std::string DesktopAdScreen::CountdownText(bool rewarded, float remaining) {
    // Rounds up, so 4.2 s left reads 5 and 0 shows only at the end. The small subtraction absorbs
    // float error: 5.00005 reads 5, not 6.
    const int seconds = remaining > 0 ? static_cast<int>(std::ceil(remaining - 1e-4f)) : 0;
    return std::string(rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s";
}

std::string DesktopAdScreen::HintText(const DesktopHost::AdSession& ad) {
    if (!ad.rewarded) return "The ad closes by itself when the time is up.";
    if (!ad.CanSkip()) {
        const int seconds = static_cast<int>(std::ceil(ad.skipAfter - ad.elapsed - 1e-4f));
        return "Watch to the end to earn the reward.\nYou can skip in " + std::to_string(seconds) + " s.";
    }
    return "Watch to the end to earn the reward.\nSkipping now gives nothing.";
}

std::string DesktopAdScreen::PlacementText(bool rewarded, const std::string& placement) {
    if (placement.empty()) return rewarded ? "Placement: shared rewarded video" : "Placement: none";
    return "Placement: " + placement;
}

void DesktopAdScreen::Refresh() {
    auto h = _host.lock();
    const DesktopHost::AdSession* ad = h ? h->CurrentAd() : nullptr;
    if (ad == nullptr) return;
    if (ad->Complete()) {
        // Watched to the end: the ad closes itself and a rewarded video pays.
        h->CloseAd();
        return;
    }
    if (engine::Text* t = countdown.Get()) t->text = CountdownText(ad->rewarded, ad->Remaining());
    if (engine::Text* t = hint.Get()) t->text = HintText(*ad);
    if (engine::Text* t = placement.Get()) t->text = PlacementText(ad->rewarded, ad->placement);
    if (engine::Button* close = closeBtn.Get()) close->node()->SetActive(ad->CanSkip());
    if (engine::Image* p = progress.Get())
        p->SetFillAmount(ad->duration > 0 ? ad->elapsed / ad->duration : 1.0f);
    if (engine::RectTransform* rt = plane.Get()) {
        const float lap = std::fmod(ad->elapsed, PLANE_LAP) / PLANE_LAP;
        rt->SetAnchoredPosition({-PLANE_SPAN + 2 * PLANE_SPAN * lap, 40.0f * std::sin(ad->elapsed * 3.0f)});
    }
    if (engine::RectTransform* rt = clouds.Get()) {
        const float drift = std::fmod(ad->elapsed * 60.0f, 320.0f);
        rt->SetAnchoredPosition({160.0f - drift, rt->anchoredPosition().y});
    }
}

// ---- DesktopCheckoutScreen ------------------------------------------------------------------

void DesktopCheckoutScreen::DeclareFields(engine::FieldBinder& b) {
    b.Bind("product", product);
    b.Bind("price", price);
    b.Bind("payBtn", payBtn);
    b.Bind("cancelBtn", cancelBtn);
}

// This screen has no Update, so the redraw here is what fills in the order's texts.
void DesktopCheckoutScreen::SetHost(std::weak_ptr<DesktopHost> host) {
    _host = std::move(host);
    Refresh();
}

void DesktopCheckoutScreen::Awake() {
    engine::Ref<DesktopCheckoutScreen> self(this);
    auto onHost = [self](void (DesktopHost::*action)()) {
        return [self, action] {
            DesktopCheckoutScreen* screen = self.Get();
            if (screen == nullptr) return;
            if (auto h = screen->_host.lock()) ((*h).*action)();
        };
    };
    if (engine::Button* pay = payBtn.Get()) pay->onClick.AddListener(onHost(&DesktopHost::Pay));
    if (engine::Button* cancel = cancelBtn.Get())
        cancel->onClick.AddListener(onHost(&DesktopHost::CancelCheckout));
}

std::string DesktopCheckoutScreen::ProductText(const std::string& orderJson) {
    framework::JObjectPtr order = OrderOf(orderJson);
    // An empty text counts as missing: {"name":"","desc":"Gem pack"} gives "Gem pack".
    for (const char* key : {"name", "desc"}) {
        std::string text = (*order)[key]->OptString("");
        if (!text.empty()) return text;
    }
    std::string id = (*order)["id"]->OptString("");
    return id.empty() ? "Product" : "Product " + id;
}

std::string DesktopCheckoutScreen::PriceText(const std::string& orderJson) {
    framework::JObjectPtr order = OrderOf(orderJson);
    // Tests whether the number is present, not its size, so a usPrice of 0 gives "$0.00" and does
    // not fall through to cnPrice.
    if (auto us = (*order)["usPrice"]->GetDouble()) return Money("$", *us);
    if (auto cn = (*order)["cnPrice"]->GetDouble()) return Money("\xC2\xA5", *cn);
    return "";
}

void DesktopCheckoutScreen::Refresh() {
    auto h = _host.lock();
    const DesktopHost::Checkout* checkout = h ? h->CurrentCheckout() : nullptr;
    if (checkout == nullptr) return;
    if (engine::Text* t = product.Get()) t->text = ProductText(checkout->orderJson);
    if (engine::Text* t = price.Get()) t->text = PriceText(checkout->orderJson);
}

// ---- HostSlicedSprite -----------------------------------------------------------------------

void HostSlicedSprite::DeclareFields(engine::FieldBinder& b) {
    b.Value("atlas", atlas);
    b.Value("sprite", sprite);
}

void HostSlicedSprite::Awake() {
    auto* image = GetComponent<engine::Image>();
    if (image == nullptr) return;
    auto atlasRes =
        framework::Atlas::FromResource(engine::ResourceLoader::Load(atlas, engine::ResourceKind::Atlas));
    engine::SpritePtr found = atlasRes ? atlasRes->GetSprite(sprite) : nullptr;
    if (!found) {
        engine::Log::Warning("[DesktopHost] no sprite " + sprite + " in " + atlas);
        return;
    }
    image->sprite = found;
    image->type = engine::ImageType::Sliced;
}

// ---- DesktopHostScreens ---------------------------------------------------------------------

namespace {

// What the installed screens keep: the host (weakly: the program owns it) and the overlays shown.
struct ScreensState {
    std::weak_ptr<DesktopHost> host;
    // Refs, because a scene teardown can destroy these nodes without telling this state.
    engine::Ref<engine::Node> ad;
    engine::Ref<engine::Node> checkout;
};

// Instantiates an overlay template as a root kept across scene loads; null after an error line.
engine::Node* Build(const char* resource) {
    engine::TemplatePtr tpl = engine::Template::Load(resource);
    engine::Node* node = tpl ? engine::Instantiate(tpl) : nullptr;
    if (node == nullptr) {
        engine::Log::Error(std::string("[DesktopHost] cannot build ") + resource);
        return nullptr;
    }
    engine::Engine::Get().scenes().DontDestroyOnLoad(node);
    return node;
}

// Clears the reference at once, so the next sync does not meet a node that is still waiting to be
// destroyed.
void Close(engine::Ref<engine::Node>& overlay) {
    if (engine::Node* n = overlay.Get()) engine::Destroy(n);
    overlay = engine::Ref<engine::Node>();
}

// Brings one overlay in line with the host. It changes nothing when they already agree, which is
// what lets it run every frame.
template <class Screen>
void Follow(engine::Ref<engine::Node>& overlay, bool wanted, const char* resource,
            const std::weak_ptr<DesktopHost>& host) {
    engine::Node* shown = overlay.Get();
    // A node being destroyed can still be reached through the Ref but counts as gone, so a wanted
    // overlay is rebuilt in this same pass.
    if (shown != nullptr && shown->IsDestroying()) shown = nullptr;
    if (!wanted) {
        Close(overlay);
        return;
    }
    if (shown != nullptr) return;
    engine::Node* node = Build(resource);
    if (node == nullptr) return;
    // Stored before SetHost, because that call can close an ad whose time is already up. The sync
    // this sets off must find the node here to destroy it.
    overlay = engine::Ref<engine::Node>(node);
    if (auto* screen = node->GetComponent<Screen>())
        screen->SetHost(host);
    else
        engine::Log::Error(std::string("[DesktopHost] ") + resource + " has no screen behaviour");
}

void Sync(ScreensState& state) {
    if (engine::Engine::Current() == nullptr) return;
    auto h = state.host.lock();
    Follow<DesktopAdScreen>(state.ad, h && h->CurrentAd() != nullptr, DesktopHostScreens::AD_TEMPLATE,
                            state.host);
    Follow<DesktopCheckoutScreen>(state.checkout, h && h->CurrentCheckout() != nullptr,
                                  DesktopHostScreens::CHECKOUT_TEMPLATE, state.host);
}

}  // namespace

void DesktopHostScreens::RegisterBehaviours() {
    engine::Templates::RegisterBehaviour<DesktopAdScreen>("DesktopAdScreen");
    engine::Templates::RegisterBehaviour<DesktopCheckoutScreen>("DesktopCheckoutScreen");
    engine::Templates::RegisterBehaviour<HostSlicedSprite>("HostSlicedSprite");
}

// Registration comes first because the last line may instantiate a template at once, when an ad or
// checkout is already open.
void DesktopHostScreens::Install(const std::shared_ptr<DesktopHost>& host, engine::Engine& eng) {
    RegisterBehaviours();
    // The callback and the frame hook share this state. It holds the host weakly because the
    // callback is stored in the host itself, and a strong pointer would be a cycle that keeps the
    // host alive for good.
    auto state = std::make_shared<ScreensState>();
    state->host = host;
    std::function<void()> previous = std::move(host->onScreenChanged);
    host->onScreenChanged = [state, previous] {
        if (previous) previous();
        Sync(*state);
    };
    eng.AddFrameHook(engine::FramePhase::BeginFrame, [state] { Sync(*state); });
    Sync(*state);
}

}  // namespace host
