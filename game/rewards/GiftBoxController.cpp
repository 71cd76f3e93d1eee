#include "game/rewards/GiftBoxController.h"

#include <cmath>
#include <optional>
#include <string>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "engine/Engine.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "framework/json/JToken.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/Utils.h"
#include "game/rewards/FlyerDialog.h"

namespace game {

namespace {

double Now() {
    return engine::Engine::Get().clock().timeAsDouble();
}

// A member as a number >= 0 (whole when `whole`); nothing when missing; `bad` when present but
// not such a number.
std::optional<double> ReadMember(const framework::JTokenPtr& obj, const char* name, bool whole, bool& bad) {
    framework::JTokenPtr v = (*obj)[name];
    if (!v || v->IsNone() || v->IsNull()) return std::nullopt;
    if (!v->IsNumber()) {
        bad = true;
        return std::nullopt;
    }
    double d = v->OptDouble(-1.0);
    if (!std::isfinite(d) || d < 0.0 || (whole && (std::trunc(d) != d || d > 2147483647.0))) {
        bad = true;
        return std::nullopt;
    }
    return d;
}

}  // namespace

void GiftBoxController::DeclareFields(engine::FieldBinder& b) {
    b.Bind("flyerObj", flyerObj);
    b.Value("FiveEarnP", FiveEarnP);
}

void GiftBoxController::Awake() {
    if (flyerObj)
        if (auto* button = flyerObj->GetComponent<engine::Button>())
            engine::BindClick(button, this, &GiftBoxController::ShowFlyerDialog);
}

void GiftBoxController::Start() {
    StartRoutine(BoxRoutine());
    ApplyConfig();
    if (flyerObj) _animator = engine::Ref<engine::Animator>(flyerObj->GetComponent<engine::Animator>());
    client::Client* c = client::Client::Ins();
    if (c && c->Config) {
        _listenedConfig = c->Config.get();
        engine::Ref<GiftBoxController> self(this);
        _configListener = c->Config->AddOnChange([self] {
            if (self) self->ApplyConfig();
        });
    }
    CloseFlyer();
}

void GiftBoxController::OnDestroy() {
    client::Client* c = client::Client::Ins();
    // A client that went first took its configuration and our subscription with it.
    if (_listenedConfig && c && c->Config.get() == _listenedConfig)
        c->Config->RemoveOnChange(_configListener);
    _listenedConfig = nullptr;
}

void GiftBoxController::ApplyConfig() {
    client::Client* c = client::Client::Ins();
    framework::JTokenPtr flyer = c && c->Config ? (*c->Config)["Flyer"] : nullptr;
    // No "Flyer" member keeps the settings as they are; one that is not an object is a fault.
    if (!flyer || flyer->IsNone() || flyer->IsNull()) return;
    if (!flyer->IsObject()) {
        engine::Log::Warning(
            "[GiftBoxController] \"Flyer\" is not an object; using the default flyer settings");
        _flyerInterval = DEFAULT_INTERVAL;
        _flyerWaitTime = DEFAULT_WAIT_TIME;
        FiveEarnP = DEFAULT_FIVE_EARN_P;
        return;
    }
    std::string badNames;
    auto take = [&](const char* name, bool whole, auto& out, auto def) {
        bool bad = false;
        std::optional<double> v = ReadMember(flyer, name, whole, bad);
        if (bad) {
            out = def;
            badNames += badNames.empty() ? name : std::string(", ") + name;
        } else if (v) {
            out = static_cast<std::decay_t<decltype(out)>>(*v);
        }
    };
    take("Interval", false, _flyerInterval, DEFAULT_INTERVAL);
    take("WaitTime", false, _flyerWaitTime, DEFAULT_WAIT_TIME);
    take("FiveEarnP", true, FiveEarnP, DEFAULT_FIVE_EARN_P);
    if (!badNames.empty())
        engine::Log::Warning("[GiftBoxController] \"Flyer\": " + badNames +
                             " negative or not a number; using the default");
}

engine::Routine GiftBoxController::BoxRoutine() {
    _nextBoxAt = Now() + BOX_INTERVAL;
    co_await engine::WaitForSeconds(BOX_INTERVAL);
    for (;;) {
        DropBox();
        _nextBoxAt = Now() + BOX_INTERVAL;
        co_await engine::WaitForSeconds(BOX_INTERVAL);
    }
}

void GiftBoxController::DropBox() {
    if (pause || !Utils::IsGuideDone() || !ParkingManager::Ins || !HomeController::Ins) return;
    ParkingPlace* place = ParkingManager::Ins->GetEmptyPlace();
    if (!place) return;
    HomeController::Ins->SpawnABox(place, HomeController::GetBuyIndex(6, 20), Utils::GetRandom(10));
}

void GiftBoxController::CloseFlyer() {
    if (flyerObj) flyerObj->SetActive(false);
    _hideTimer.Stop();
    _hideAt = -1.0;
    _showAt = Now() + _flyerInterval;
    engine::Ref<GiftBoxController> self(this);
    _showTimer = engine::Timer::Schedule(this, _flyerInterval, [self] {
        if (!self) return;
        // The running task lets go of its handle before the cycle replaces it.
        self->_showTimer.Detach();
        self->StartFlyer();
    });
}

void GiftBoxController::StartFlyer() {
    _showTimer.Stop();
    _showAt = -1.0;
    if (flyerObj) flyerObj->SetActive(true);
    if (_animator) {
        _animator->SetEnabled(true);
        _animator->Play(FLYER_STATE, 0.0f);
    }
    _hideAt = Now() + _flyerWaitTime;
    engine::Ref<GiftBoxController> self(this);
    _hideTimer = engine::Timer::Schedule(this, _flyerWaitTime, [self] {
        if (!self) return;
        self->_hideTimer.Detach();
        self->CloseFlyer();
    });
}

void GiftBoxController::PauseFlyer() {
    if (_animator) _animator->SetEnabled(false);
    _hideTimer.Stop();
    _hideAt = -1.0;
}

void GiftBoxController::ShowFlyerDialog() {
    if (!flyerVisible() || HomeController::IsDialogShowed()) return;
    FlyerDialog::Show();
}

bool GiftBoxController::flyerVisible() const {
    return flyerObj && flyerObj->activeSelf();
}

double GiftBoxController::nextFlyerAt() const {
    return _showAt >= 0.0 ? _showAt : _hideAt;
}

}  // namespace game
