#include "client/ads/AdsModule.h"

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ads/AdShowTime.h"
#include "client/ads/ZunoAds.h"
#include "client/native/NativeModule.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace client {

namespace {

NativeModule* Native() {
    Client* c = Client::Ins();
    return c ? c->Native : nullptr;
}

// The root canvas a rectangle is laid out in, or null.
const engine::Canvas* RootCanvas(const engine::RectTransform& rect) {
    const engine::Canvas* canvas = rect.canvas();
    while (canvas && !canvas->isRootCanvas()) {
        const engine::Node* up = canvas->node()->parent();
        canvas = up ? up->GetComponentInParent<engine::Canvas>() : nullptr;
    }
    return canvas;
}

engine::Vector2 CameraScreenSize() {
    engine::Engine* e = engine::Engine::Current();
    float w = e ? static_cast<float>(e->screenWidth) : 1080.0f;
    float h = e ? static_cast<float>(e->screenHeight) : 1920.0f;
    return {w > 0 ? w : 1.0f, h > 0 ? h : 1.0f};
}

// A root-canvas point as a viewport point (0..1, origin bottom-left). Root canvases overlay the
// screen, so a corner's world point is where the camera sees that screen point; without a canvas
// the point is taken as pixels from the screen centre.
engine::Vector2 ToViewport(const engine::Canvas* root, engine::Vector2 p, const engine::Camera* camera) {
    engine::Vector2 size = engine::Canvas::ScreenSize();
    // Screen pixels, origin top-left, y down.
    engine::Vector2 screen =
        root ? root->CanvasToScreen(p) : engine::Vector2{size.x * 0.5f + p.x, size.y * 0.5f - p.y};
    if (camera) {
        engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0.0f));
        engine::Vector3 s = camera->WorldToScreenPoint(world);
        size = CameraScreenSize();
        screen = {s.x, s.y};
    }
    return {screen.x / size.x, (size.y - screen.y) / size.y};
}

}  // namespace

bool HouseAds::IsShow() {
    Client* c = Client::Ins();
    if (!c || !c->Config || !c->Config->AdHideTime) return true;
    return AdShowTime::FromConfig(c->Config->AdHideTime).IsShow();
}

AdsModule::AdsModule() = default;
AdsModule::~AdsModule() = default;

void AdsModule::Init(InitCallback cb) {
    if (cb) cb();
    if (NativeModule* n = Native()) n->InitAds();
}

bool AdsModule::TVMode() {
    Client* c = Client::Ins();
    return c && c->Config && c->Config->TVMode;
}

void AdsModule::Ready() {
    if (!TVMode()) return;
    if (!_house) _house = std::make_unique<ZunoAds>();
    House().Start();
}

void AdsModule::UpdateAdsConfig() {
    NativeModule* n = Native();
    if (!n) return;
    framework::JObject info;
    info.Set("IsRemoveAds", IsRemoveAds);
    n->UpdateAdsConfig(info);
}

bool AdsModule::IsVideoReady(const std::string& placement) {
    NativeModule* n = Native();
    return n && n->IsVideoAdsReady(placement);
}

void AdsModule::ShowVideo(const std::string& placement, Callback start, Callback finish) {
    if (NativeModule* n = Native()) n->ShowVideoAds(placement, std::move(start), std::move(finish));
}

void AdsModule::ShowInter(const std::string& placement, Callback start, Callback finish) {
    if (NativeModule* n = Native()) n->ShowInterAds(placement, std::move(start), std::move(finish));
}

void AdsModule::ShowBanner(const std::string& placement, Callback start, Callback finish) {
    if (NativeModule* n = Native()) n->ShowBannerAds(placement, std::move(start), std::move(finish));
}

void AdsModule::HideBanner() {
    if (NativeModule* n = Native()) n->HideBannerAds();
}

std::string AdsModule::RectText(engine::Vector2 topLeft, engine::Vector2 bottomRight) {
    const float left = topLeft.x;
    const float top = 1.0f - topLeft.y;
    const float width = bottomRight.x - topLeft.x;
    const float height = topLeft.y - bottomRight.y;
    return engine::NumberFormat::Format("{0}|{1}|{2}|{3}", left, top, width, height);
}

std::string AdsModule::RectText(const engine::RectTransform& rect, const engine::Camera* mainCamera) {
    const engine::Canvas* root = RootCanvas(rect);
    const auto corners = rect.CanvasCorners();  // bottom-left, top-left, top-right, bottom-right
    return RectText(ToViewport(root, corners[1], mainCamera), ToViewport(root, corners[3], mainCamera));
}

void AdsModule::ShowPlaced(const char* kind, PlacedShow show, const engine::RectTransform* rect,
                           const engine::Camera* mainCamera, const std::string& placement) {
    if (!rect) {
        engine::Log::Error(std::string("[AdModule]:") + kind + " Rect is NULL");
        return;
    }
    if (NativeModule* n = Native()) (n->*show)(placement, RectText(*rect, mainCamera));
}

void AdsModule::ShowNative(const engine::RectTransform* rect, const engine::Camera* mainCamera,
                           const std::string& placement) {
    ShowPlaced("ShowNative", &NativeModule::ShowNativeAds, rect, mainCamera, placement);
}
void AdsModule::HideNative() {
    if (NativeModule* n = Native()) n->HideNativeAds();
}
void AdsModule::ShowFloat(const engine::RectTransform* rect, const engine::Camera* mainCamera,
                          const std::string& placement) {
    ShowPlaced("ShowFloat", &NativeModule::ShowFloatAds, rect, mainCamera, placement);
}
void AdsModule::HideFloat() {
    if (NativeModule* n = Native()) n->HideFloatAds();
}
void AdsModule::ShowBox(const engine::RectTransform* rect, const engine::Camera* mainCamera,
                        const std::string& placement) {
    ShowPlaced("ShowBox", &NativeModule::ShowBoxAds, rect, mainCamera, placement);
}
void AdsModule::HideBox() {
    if (NativeModule* n = Native()) n->HideBoxAds();
}

framework::JObjectPtr AdsModule::ZunoAdInfo() {
    return TVMode() ? House().Info() : nullptr;
}

std::shared_ptr<client::ZunoAdInfo> AdsModule::CurrentZunoAd() {
    return TVMode() ? House().CurrentAd() : nullptr;
}

bool AdsModule::IsZunoAdReady() {
    return TVMode() && House().IsShow();
}

void AdsModule::ShowZunoAd(std::function<void(bool)> onReward) {
    if (!TVMode()) return;
    House().Show(std::move(onReward));
}

void AdsModule::CloseZunoAd() {
    if (TVMode()) House().FetchNext();
}

void AdsModule::SetHouseAds(std::unique_ptr<HouseAds> service) {
    _house = std::move(service);
}

}  // namespace client
