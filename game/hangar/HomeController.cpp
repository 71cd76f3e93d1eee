#include "game/hangar/HomeController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "client/EventManager.h"
#include "client/analytics/StatEvent.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/animator/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/Camera.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Templates.h"
#include "engine/time/Timer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAssets.h"
#include "framework/localization/LocalizedUtil.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CUtils.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/GiftBox.h"
#include "game/hangar/HangarBehaviours.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/Plane.h"
#include "game/hangar/PlaneLevel.h"
#include "game/hangar/PlaneSprite.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/SaveObject.h"
#include "game/hangar/Utils.h"

namespace game {

using engine::Vector3;

void HomeController::DeclareFields(engine::FieldBinder& b) {
    DeclareBaseFields(b);
    b.Bind("fiveRate", fiveRate);
    b.Bind("freeTip", freeTip);
    b.Bind("buyPrice", buyPrice);
    b.Bind("buyImage", buyImage);
    b.Bind("deleteBin", deleteBin);
    b.Bind("redPoint", redPoint);
    b.Bind("taskRedPoint", taskRedPoint);
    b.Bind("signRedPoint", signRedPoint);
    b.Bind("hLayout", hLayout);
    b.Bind("earningPerSecTxt", earningPerSecTxt);
    b.Bind("fingerTip", fingerTip);
    b.Bind("fingerBuy", fingerBuy);
    b.Bind("buyButton", buyButton);
    b.Bind("spinButton", spinButton);
    b.Bind("taskButton", taskButton);
    b.Bind("signButton", signButton);
    b.Bind("careerButton", careerButton);
    b.Bind("shopButton", shopButton);
    b.Bind("rubyShopButton", rubyShopButton);
    b.Bind("settingsButton", settingsButton);
}

// These values outlive a controller, so a fresh start in the same process has to put them back by
// hand.
void HomeController::ResetStatics() {
    IsFiveRate = false;
    CheckOffline = true;
    _fiveRateEnds.clear();
}

bool HomeController::IsDialogShowed() {
    return HangarSeams::Current().Presentation().TopPageLayerCount() > 1;
}

HangarSeams& HomeController::seams() {
    return _services ? _services->seams : HangarSeams::Current();
}

void HomeController::Awake() {
    HangarServices* services = GetComponent<HangarServices>();
    if (!services) {
        services = node()->AddComponent<HangarServices>();
        InstallHangarFeatures(services->seams);
    }
    _services = engine::Ref<HangarServices>(services);
    BaseController<HomeController>::Awake();
    CPlayerPrefs::useRijndael(false);
    _planePrefab = engine::Template::Load(PLANE_TEMPLATE);
    _coinEffect = engine::Template::Load(COIN_EFFECT_TEMPLATE);
    _boxPrefab = engine::Template::Load(BOX_TEMPLATE);
    _coinSprite = engine::UIAssets::LoadSprite(COIN_PARTICLE_SPRITE);
    if (deleteBin) _binScale = deleteBin->localScale();
    engine::Ref<HomeController> self(this);
    _data = engine::Ref<GameData>(GetComponentInChildren<GameData>(true));
    if (_data) {
        _redPointListener = _data->redPointShown.AddListener([self] {
            if (self && self->redPoint) self->redPoint->SetActive(true);
        });
        _freeTipListener = _data->freeTipChanged.AddListener([self](bool show) {
            if (self) self->ChangeFreeTip(show);
        });
    }
    engine::BindClick(buyButton, this, &HomeController::OnBuyClick);
    const std::pair<engine::Ref<engine::Button>*, void (HomeController::*)()> handlers[] = {
        {&spinButton, &HomeController::ShowLuckyDialog},
        {&taskButton, &HomeController::ShowTaskDialog},
        {&signButton, &HomeController::ShowSignDialog},
        {&careerButton, &HomeController::ShowCareerDialog},
        {&shopButton, &HomeController::ShowShopDialog},
        {&rubyShopButton, &HomeController::ShowRubyShop},
        {&settingsButton, &HomeController::ShowSettingsDialog}};
    for (const auto& [button, handler] : handlers) engine::BindClick(*button, this, handler);
}

void HomeController::Start() {
    BaseController<HomeController>::Start();
    if (!Utils::IsSpeedX2()) seams().Presentation().PlayMusic(MusicType::MainMusic);
    if (fingerTip) fingerTip->SetActive(false);
    if (fingerBuy) fingerBuy->SetActive(false);
    InitGame();
    if (IsFiveRate && fiveRate) fiveRate->SetLocalScale(0.72f);
    for (double end : _fiveRateEnds) ScheduleFiveRateEnd(end);
    LoadGame();
    seams().Guide().RestartHints();
    if (taskRedPoint) taskRedPoint->SetActive(seams().Daily().TaskShowsRedPoint());
    client::EventManager::TaskComplete().Register(
        client::EventListener(this, &HomeController::OnTaskComplete));
    CheckAutoMerge();
    seams().Ads().ShowBanner("ADPlace_1");
}

void HomeController::OnDestroy() {
    client::EventManager::TaskComplete().Remove(client::EventListener(this, &HomeController::OnTaskComplete));
    if (_data) {
        _data->redPointShown.RemoveListener(_redPointListener);
        _data->freeTipChanged.RemoveListener(_freeTipListener);
    }
}

void HomeController::OnTaskComplete(client::ClientEvent&, const client::EventArgs&) {
    CheckTaskRedPoint();
}

void HomeController::CheckTaskRedPoint() {
    if (taskRedPoint) taskRedPoint->SetActive(seams().Daily().TaskShowsRedPoint());
}

void HomeController::CheckSignRedPoint() {
    if (signRedPoint) signRedPoint->SetActive(seams().Daily().CanSign());
}

void HomeController::InitGame() {
    if (ParkingManager::Ins) ParkingManager::Ins->SpawnPlaces();
    if (RunSlotManager::Ins) RunSlotManager::Ins->InitSlots();
    UpdatePrice();
    if (fiveRate) fiveRate->SetLocalScale(0.0f);
    CheckSignRedPoint();
    if (!Utils::IsGuideDone()) seams().Guide().Advance(0.5f);
}

void HomeController::LoadGame() {
    std::string text = CPlayerPrefs::GetString(SaveObject::KEY, SaveObject::EMPTY);
    std::optional<SaveObject> save = SaveObject::FromJson(text);
    if (!save) {
        engine::Log::Warning(std::string("Saved hangar is unreadable; starting with an empty hangar: ") +
                             text);
        save = SaveObject{};
    }
    ParkingManager* pm = ParkingManager::Ins;
    float t = 0.0f;
    for (const PlaneObject& p : save->listPlanes) {
        ParkingPlace* place = pm ? pm->GetPlace(p.parkingIndex) : nullptr;
        if (!place || !place->IsEmpty()) continue;
        int top = PlaneSprite::PlaneCount();
        if (p.level < PlaneLevel::FIRST || (top > 0 && p.level > top)) continue;
        Plane* plane = SpawnAPlane(PlaneLevel::ToIndex(p.level), place, false);
        if (plane && p.flying) {
            plane->StartFlyInSecond(t);
            t += 0.3f;
        }
    }
    for (const BoxObject& b : save->listBoxes) {
        ParkingPlace* place = pm ? pm->GetPlace(b.parkingIndex) : nullptr;
        if (!place || !place->IsEmpty()) continue;
        int top = PlaneSprite::PlaneCount();
        if (b.planeLevel < PlaneLevel::FIRST || (top > 0 && b.planeLevel > top)) continue;
        GiftBox* box = SpawnABox(place, PlaneLevel::ToIndex(b.planeLevel), b.higherBox);
        if (box && !b.higherBox) box->StartAutoOpen();
    }
    seams().Presentation().PlaySound(SoundOther::Run, 1.0f);
    if (CheckOffline) engine::Timer::Schedule(this, t, [this] { CheckAndShowOfflineEarning(); }).Detach();
}

void HomeController::MarkHangarChanged() {
    if (Ins) Ins->_hangarChanged = true;
}

// Every per-frame step has run by now (input, updates, routines, timers, tweens), so the record
// written here is in the store commit at the end of this frame.
void HomeController::LateUpdate() {
    if (_hangarChanged) WriteHangarRecord();
}

// A screen switched off before its end of frame still leaves its last change in the store. Its
// routines stop with it, so pending hint checks are forgotten; coming back asks for a new one.
void HomeController::OnDisable() {
    if (_hangarChanged) WriteHangarRecord();
    _tipCount = 0;
}

void HomeController::OnEnable() {
    if (_wasEnabled) GetTip();
    _wasEnabled = true;
}

void HomeController::SaveGame() {
    WriteHangarRecord();
    seams().Daily().SaveTasks();
}

void HomeController::WriteHangarRecord() {
    _hangarChanged = false;
    SaveObject save;
    ParkingManager* pm = ParkingManager::Ins;
    std::vector<std::pair<Plane*, int>> planes;
    std::vector<std::pair<GiftBox*, int>> boxes;
    if (pm) {
        for (int i = 0; i < pm->PlaceCount(); ++i) {
            ParkingPlace* place = pm->GetPlace(i);
            if (!place || place->IsEmpty()) continue;
            if (Plane* plane = place->GetPlane())
                planes.emplace_back(plane, i);
            else if (GiftBox* box = place->GetBox())
                boxes.emplace_back(box, i);
        }
    }
    for (auto& [plane, i] : planes)
        save.listPlanes.push_back({plane->level, plane->flying || plane->takeOffPending(), i});
    for (auto& [box, i] : boxes)
        save.listBoxes.push_back({PlaneLevel::FromIndex(box->planeIndex), i, box->IsHigher});
    // An unchanged record (a plane called back, a hangar reloaded as saved) costs no store write.
    std::string text = save.ToJson();
    if (CPlayerPrefs::HasKey(SaveObject::KEY) && CPlayerPrefs::GetString(SaveObject::KEY) == text) return;
    CPlayerPrefs::SetString(SaveObject::KEY, text);
}

void HomeController::OnApplicationPause(bool paused) {
    if (paused) {
        SaveGame();
        // Recorded before CPlayerPrefs::Save, so the moment of leaving is written out together
        // with the hangar. The app may be ended while paused without another callback.
        CUtils::SetActionTime(OFFLINE_ACTION);
        CPlayerPrefs::Save();
    } else {
        CheckAndShowOfflineEarning();
    }
}

void HomeController::PrepareLanguageRebuild() {
    SaveGame();
    // The rebuilt scene loads the save just written; with this off, its LoadGame does not schedule
    // an offline check, as the player was not away.
    CheckOffline = false;
}

void HomeController::OnApplicationQuit() {
    SaveGame();
    CUtils::SetActionTime(OFFLINE_ACTION);
}

void HomeController::CheckAndShowOfflineEarning() {
    double delta = CUtils::GetActionDeltaTime(OFFLINE_ACTION);
    // The stored moment comes from the device clock; keep the count inside 32 bits.
    delta = std::clamp(delta, static_cast<double>(std::numeric_limits<int32_t>::min()),
                       static_cast<double>(std::numeric_limits<int32_t>::max()));
    int seconds = static_cast<int>(delta);
    if (seconds < 0) {
        // The device clock went back past the stored moment: nothing is owed.
        engine::Log::Warning("[HomeController] the clock is " + std::to_string(-seconds) +
                             " s behind the stored offline moment; no offline earnings");
        return;
    }
    if (seconds <= 60 || !Utils::IsGuideDone() || OfflineEarnShow) return;
    if (!RunSlotManager::Ins || !(RunSlotManager::Ins->EarningPerSec() > engine::decimal(0))) return;
    WaitShowDialog([this, seconds] { seams().Dialogs().ShowOfflineEarning(seconds); }, 0.0f);
}

void HomeController::UpdatePrice() {
    int index = Utils::GetCurrentPlaneIndex();
    int u = Utils::GetUnlockedPlaneLevel();
    if (u >= 5) {
        int level = engine::Random::Range(std::max(PlaneLevel::FIRST, u - 8), u - 2);
        index = PlaneLevel::ToIndex(level);
        Utils::SetCurrentPlaneIndex(index);
    }
    if (buyImage && PlaneSprite::Ins) {
        buyImage->sprite = PlaneSprite::Ins->GetSpriteByIndex(index, PlaneType::Side);
        buyImage->SetNativeSize();
    }
    if (hLayout) hLayout->SetEnabled(false);
    if (buyPrice) Utils::FormatCoin(buyPrice.Get(), Utils::GetPrice(index), 2);
    if (hLayout) hLayout->SetEnabled(true);
}

int HomeController::GetBuyIndex(int a, int b) {
    int u = Utils::GetUnlockedPlaneLevel();
    int hi = u - a;
    if (hi < PlaneLevel::FIRST) return PlaneLevel::ToIndex(PlaneLevel::FIRST);
    int lo = std::max(u - b, PlaneLevel::FIRST);
    // Range excludes its upper end.
    return PlaneLevel::ToIndex(engine::Random::Range(lo, hi + 1));
}

void HomeController::OnBuyClick() {
    if (seams().Guide().Step() > 1) return;
    seams().Presentation().PlaySound(SoundOther::Buy, 1.0f);
    CheckAndSpawnNewPlane(Utils::GetCurrentPlaneIndex(), false, false);
    if (!Utils::IsGuideDone()) {
        int n = Utils::GetBuyedPlane() + 1;
        Utils::SetBuyedPlane(n);
        if (n == 2) seams().Guide().Hide();
        seams().Guide().Advance(1.0f);
    }
}

void HomeController::CheckAndSpawnNewPlane(int index, bool hasBox, bool useRuby) {
    seams().Guide().HideBuyHint();
    ParkingPlace* place = ParkingManager::Ins ? ParkingManager::Ins->GetEmptyPlace() : nullptr;
    if (!place) {
        seams().Presentation().ShowToast(framework::LocalizedUtil::t("NoParkingPlace" + GameData::OtherVer));
        return;
    }
    if (!useRuby) {
        engine::decimal price = Utils::GetPrice(index);
        if (CurrencyController::GetTotalCoin() < price) {
            seams().Dialogs().ShowNoMoney();
            return;
        }
        Plane* plane = nullptr;
        if (hasBox) {
            // The box is placed first and paid for after; a box that could not be placed costs nothing.
            GiftBox* box = SpawnABox(place, index, false);
            if (!box) return;
            if (!CurrencyController::DecreaseCoin(price)) {
                engine::Destroy(box->node());
                return;
            }
            seams().Presentation().ShowToast(framework::LocalizedUtil::t("SuccessfulPurchase"));
        } else {
            // Nothing is handed out unless the price was taken.
            if (!CurrencyController::DecreaseCoin(price)) return;
            plane = SpawnAPlane(index, place, false);
            seams().Analytics().Event(client::StatEvent::QuickBuy.id(),
                                      {{"解锁等级", std::to_string(Utils::GetUnlockedPlaneLevel())}});
        }
        Utils::SetPrice(index);
        UpdatePrice();
        seams().Guide().RestartHints();
        seams().Daily().AddTask(TaskType::BuyPlane, 1);
        bool hit = Utils::GetRandom(5);
        if (hit && plane && Utils::IsGuideDone() && !PauseTip)
            seams().Dialogs().ShowFreeUpgrade(index, plane, 0);
        return;
    }
    int cost = Utils::GetPriceRuby(index);
    if (CurrencyController::GetRuby() >= cost) {
        if (!SpawnABox(place, index, false)) return;
        CurrencyController::ChangeRuby(-cost);
        seams().Presentation().ShowToast(framework::LocalizedUtil::t("SuccessfulPurchase"));
        seams().Daily().AddTask(TaskType::BuyPlane, 1);
        seams().Analytics().Event(
            client::StatEvent::Diamond.id(),
            {{"消耗途径", "购买" + std::to_string(PlaneLevel::FromIndex(index)) + "级飞机"}});
    } else {
        seams().Presentation().ShowToast(framework::LocalizedUtil::t("NoEnoughDiamonds"));
    }
}

bool HomeController::canBuyPlane() const {
    return CurrencyController::GetTotalCoin() >= Utils::GetPrice(Utils::GetCurrentPlaneIndex()) &&
           ParkingManager::Ins && ParkingManager::Ins->GetEmptyPlace() != nullptr;
}

// Creates the plane as a child of its place and links the two. Returns null without a place or
// template, or when the template holds no Plane, so callers have to check the result.
Plane* HomeController::SpawnAPlane(int planeIndex, ParkingPlace* parkPlace, bool scaleUp) {
    if (!parkPlace || !_planePrefab) return nullptr;
    engine::Node* n = engine::Instantiate(_planePrefab, parkPlace->node());
    if (!n) return nullptr;
    Plane* plane = n->GetComponent<Plane>();
    if (!plane) {
        engine::Log::Error("Template \"UI/Plane\" has no Plane");
        // Removes the useless instance, which would otherwise stay behind as a child of the place.
        engine::Destroy(n);
        return nullptr;
    }
    plane->SetPlane(planeIndex);
    n->SetLocalScale(Vector3{0.6f, 0.6f, 0.6f});
    n->SetPosition(parkPlace->node()->position());
    plane->parkingPlace = parkPlace;
    if (scaleUp && plane->anim) plane->anim->Play("MergeDone");
    return plane;
}

GiftBox* HomeController::SpawnABox(ParkingPlace* parkPlace, int planeIndex, bool higherBox) {
    if (!parkPlace || !_boxPrefab) return nullptr;
    engine::Node* n = engine::Instantiate(_boxPrefab, parkPlace->node());
    if (!n) return nullptr;
    GiftBox* box = n->GetComponent<GiftBox>();
    if (!box) {
        engine::Log::Error("Template \"UI/GiftBox\" has no GiftBox");
        engine::Destroy(n);
        return nullptr;
    }
    Vector3 at = parkPlace->node()->position();
    n->SetPosition({at.x, at.y + 1.2f, at.z});
    engine::Tween::Move(n, at, 0.2f);
    box->SetBox(planeIndex, parkPlace, higherBox);
    MarkHangarChanged();
    return box;
}

void HomeController::ShowCoinEffect(Vector3 position, bool deletePlane) {
    if (!_coinEffect) return;
    engine::Node* parent = RunSlotManager::Ins ? RunSlotManager::Ins->node()->parent() : node();
    engine::Node* n = engine::Instantiate(_coinEffect, parent);
    if (!n) return;
    n->SetLocalScale(1.0f);
    engine::Node* particles = n->GetChild(0);
    if (particles)
        for (auto* r : particles->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->sprite = _coinSprite;
    if (!deletePlane) {
        n->SetPosition(position);
        return;
    }
    if (!deleteBin) return;
    n->SetPosition(deleteBin->position());
    if (particles)
        for (auto* r : particles->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->sortingOrder = 10;
    engine::Tween::KillTweensOf(deleteBin.Get());
    deleteBin->SetLocalScale(1.2f);
    engine::Tween::Scale(deleteBin.Get(), _binScale, 0.5f);
}

// Waits first, then looks every 0.5 s whether the scene is free, and runs the callback once. With
// checkFirst and no wait, the first look happens immediately. The parameters are taken by value
// because the routine outlives the call that started it.
engine::Routine HomeController::WaitRoutine(std::function<void()> cb, float wait, bool checkFirst) {
    if (!checkFirst || wait > 0.0f) co_await engine::WaitForSeconds(wait);
    while (IsDialogShowed() || PlaneIsPress) co_await engine::WaitForSeconds(0.5f);
    if (cb) cb();
}

void HomeController::WaitShowDialog(std::function<void()> cb, float wait) {
    StartRoutine(WaitRoutine(std::move(cb), wait, false));
}

void HomeController::ShowLevelBonus(int newLevel) {
    StartRoutine(WaitRoutine([this, newLevel] { seams().Dialogs().ShowLevelUpBonus(newLevel); }, 0.0f, true));
}

void HomeController::ShowMergeNewPlane(int index) {
    seams().Dialogs().ShowMergePlane(index);
}

void HomeController::CheckAutoMerge() {
    if (!Utils::IsGuideDone() || GameData::AutoMergeHelp()) return;
    engine::Ref<HomeController> self(this);
    WaitShowDialog(
        [self] {
            if (!self || GameData::AutoMergeHelp()) return;
            self->HideTip();
            self->HideBuyTip();
            self->seams().Dialogs().ShowAutoMergeHelp();
        },
        5.0f);
}

void HomeController::CheckSpeedX2() {
    if (GameData::SpeedX2Help()) return;
    engine::Ref<HomeController> self(this);
    WaitShowDialog(
        [self] {
            if (!self || GameData::SpeedX2Help()) return;
            self->HideTip();
            self->HideBuyTip();
            self->seams().Dialogs().ShowSpeedX2Help();
        },
        2.0f);
}

void HomeController::SpeedAnimation() {
    engine::Ref<HomeController> self(this);
    WaitShowDialog(
        [self] {
            if (!self) return;
            engine::TemplatePtr tpl = engine::Template::Load(SPEED_ANIMATION_TEMPLATE);
            engine::Node* parent = self->node()->parent() ? self->node()->parent() : self->node();
            if (engine::Node* n = engine::Instantiate(tpl, parent)) n->SetAsLastSibling();
        },
        0.0f);
}

void HomeController::ChangeFreeTip(bool show) {
    if (freeTip) freeTip->SetActive(show);
}

void HomeController::StartFiveRate() {
    IsFiveRate = true;
    if (fiveRate) engine::Tween::Scale(fiveRate.Get(), 0.72f, 0.5f).Delay(0.5f);
    // Runs after IsFiveRate is set, so the displayed earning rate can take the boost into account.
    if (RunSlotManager::Ins) RunSlotManager::Ins->UpdateEarningSpeedText();
    // Stored as an absolute clock time rather than a remaining duration, so a later controller can
    // work out what is left.
    double end = engine::Engine::Get().clock().timeAsDouble() + FiveRateTime;
    _fiveRateEnds.push_back(end);
    ScheduleFiveRateEnd(end);
}

double HomeController::FiveRateEnd() {
    if (!IsFiveRate || _fiveRateEnds.empty()) return -1.0;
    return *std::max_element(_fiveRateEnds.begin(), _fiveRateEnds.end());
}

void HomeController::ScheduleFiveRateEnd(double end) {
    // An end time that passed while no controller was there gives 0 instead of a negative delay.
    double left = std::max(0.0, end - engine::Engine::Get().clock().timeAsDouble());
    engine::Ref<HomeController> self(this);
    engine::Timer::Schedule(this, static_cast<float>(left), [self, end] {
        // Comparing doubles for equality works here because the captured value is an exact copy of
        // the list entry. Removing it keeps a later Start from arming the same end again.
        auto it = std::find(_fiveRateEnds.begin(), _fiveRateEnds.end(), end);
        if (it != _fiveRateEnds.end()) _fiveRateEnds.erase(it);
        IsFiveRate = false;
        if (self && self->fiveRate) engine::Tween::Scale(self->fiveRate.Get(), 0.0f, 0.5f);
        if (RunSlotManager::Ins) RunSlotManager::Ins->UpdateEarningSpeedText();
    }).Detach();
}

void HomeController::GetTip() {
    ++_tipCount;
    StartRoutine(TipRoutine());
}

engine::Routine HomeController::TipRoutine() {
    co_await engine::WaitForSeconds(TIP_DELAY);
    // Only the last of a burst of requests checks.
    if (_tipCount-- != 1) co_return;
    CheckTip();
}

void HomeController::CheckTip() {
    if (_tipIsRun || _buyTipIsRun || !Utils::IsGuideDone() || PauseTip) return;
    ParkingManager* pm = ParkingManager::Ins;
    if (!pm) return;
    std::vector<Plane*> pair = pm->GetMergePlane();
    if (pair.size() == 2) {
        _tipPlanes = {engine::Ref<Plane>(pair[0]), engine::Ref<Plane>(pair[1])};
        // The grounded plane is the one to drag: the finger starts at it.
        bool reverse = pair[0]->flying && !pair[1]->flying;
        int a = pair[0]->parkingPlace ? pair[0]->parkingPlace->GetPlaceIndex() : -1;
        int b = pair[1]->parkingPlace ? pair[1]->parkingPlace->GetPlaceIndex() : -1;
        runMergeTip(pair[0]->node()->position(), pair[1]->node()->position(), reverse);
        if (_tipIsRun) {
            _tipFrom = reverse ? b : a;
            _tipTo = reverse ? a : b;
        }
        return;
    }
    _tipPlanes.clear();
    if (canBuyPlane()) {
        runBuyTip();
        return;
    }
    RunSlotManager* rs = RunSlotManager::Ins;
    if (!rs || rs->IsFull() || rs->node()->childCount() == 0) return;
    engine::Node* ground = pm->GetCanRunPlane();
    if (!ground) return;
    runMergeTip(ground->position(), rs->node()->GetChild(0)->position(), false);
    if (_tipIsRun) {
        Plane* plane = ground->GetComponent<Plane>();
        _tipIsFly = true;
        _tipFrom = plane && plane->parkingPlace ? plane->parkingPlace->GetPlaceIndex() : -1;
        _tipTo = -1;
    }
}

void HomeController::runMergeTip(Vector3 start, Vector3 end, bool reverse) {
    if (_tipIsRun) {
        HideTip();
        return;
    }
    if (reverse) std::swap(start, end);
    _tipIsRun = true;
    _tipIsFly = false;
    _tipFrom = _tipTo = -1;
    if (!fingerTip) return;
    Vector3 from = UiPoint(fingerTip.Get(), start);
    Vector3 to = UiPoint(fingerTip.Get(), end);
    fingerTip->SetLocalPosition(from);
    fingerTip->SetActive(true);
    _sequence.Kill();
    _sequence =
        engine::Tween::NewSequence()
            .Append(
                engine::Tween::LocalMove(fingerTip.Get(), to, TIP_SLIDE_TIME).SetEase(engine::Ease::Linear))
            .AppendInterval(TIP_SLIDE_PAUSE)
            .Loops(-1)
            .SetTarget(fingerTip.Get());
}

void HomeController::runBuyTip() {
    if (_buyTipIsRun) return;
    _buyTipIsRun = true;
    if (!fingerBuy) return;
    fingerBuy->SetLocalScale(1.0f);
    fingerBuy->SetActive(true);
    _buyTweener.Kill();
    _buyTweener =
        engine::Tween::NewSequence()
            .Append(engine::Tween::Scale(fingerBuy.Get(), Vector3{0.8f, 0.8f, 0.0f}, BUY_PULSE_TIME))
            .Append(engine::Tween::Scale(fingerBuy.Get(), Vector3{1.0f, 1.0f, 1.0f}, BUY_PULSE_TIME))
            .Loops(-1)
            .SetTarget(fingerBuy.Get());
}

void HomeController::HideTip(Plane* plane) {
    if (!_tipIsRun) return;
    if (plane && !_tipPlanes.empty()) {
        bool involved = false;
        for (const auto& p : _tipPlanes) involved = involved || p.Get() == plane;
        if (!involved) return;
    }
    _tipIsRun = false;
    _tipIsFly = false;
    _tipFrom = _tipTo = -1;
    _tipPlanes.clear();
    _sequence.Kill();
    _sequence = {};
    if (fingerTip) fingerTip->SetActive(false);
}

void HomeController::HideBuyTip() {
    if (!_buyTipIsRun) return;
    _buyTipIsRun = false;
    _buyTweener.Kill();
    _buyTweener = {};
    if (fingerBuy) {
        fingerBuy->SetLocalScale(1.0f);
        fingerBuy->SetActive(false);
    }
}

HomeController::TipKind HomeController::tipKind() const {
    if (_tipIsRun) return _tipIsFly ? TipKind::Fly : TipKind::Merge;
    if (_buyTipIsRun) return TipKind::Buy;
    return TipKind::None;
}

Vector3 HomeController::UiPoint(const engine::Node* uiNode, Vector3 world) const {
    engine::Camera* cam = engine::Camera::main();
    auto* rt = uiNode ? uiNode->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!cam || !canvas) return uiNode ? uiNode->localPosition() : Vector3{};
    Vector3 screen = cam->WorldToScreenPoint(world);
    engine::Vector2 p = canvas->ScreenToCanvas({screen.x, screen.y});
    return {p.x, p.y, 0.0f};
}

void HomeController::OpenSideDialog(void (HangarDialogs::*open)()) {
    if (seams().Guide().Step() > 0) return;
    (seams().Dialogs().*open)();
}

void HomeController::ShowCareerDialog() {
    OpenSideDialog(&HangarDialogs::ShowCareer);
}
void HomeController::ShowShopDialog() {
    OpenSideDialog(&HangarDialogs::ShowShop);
}
void HomeController::ShowRubyShop() {
    OpenSideDialog(&HangarDialogs::ShowRubyShop);
}
void HomeController::ShowSpeedX2Dialog() {
    OpenSideDialog(&HangarDialogs::ShowSpeedX2Dialog);
}
void HomeController::ShowTaskDialog() {
    OpenSideDialog(&HangarDialogs::ShowTasks);
}
void HomeController::ShowSignDialog() {
    OpenSideDialog(&HangarDialogs::ShowSign);
}
void HomeController::ShowLuckyDialog() {
    OpenSideDialog(&HangarDialogs::ShowLuckySpin);
}
void HomeController::ShowAutoMDialog() {
    OpenSideDialog(&HangarDialogs::ShowAutoMergeDialog);
}
// Sound and language stay reachable during the tutorial.
void HomeController::ShowSettingsDialog() {
    seams().Dialogs().ShowSettings();
}

namespace {
const engine::ProcessState::Registration g_processReset("game::HomeController",
                                                        &HomeController::ResetStatics);
}

}  // namespace game
