#pragma once
#include <functional>
#include <string>
#include <vector>

#include "client/ClientEvent.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/template/Template.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "game/hangar/BaseController.h"
#include "game/hangar/HangarSeams.h"

namespace engine {
class Node;
class Text;
class Image;
class Button;
class HorizontalLayoutGroup;
}  // namespace engine

namespace client {
class ClientEvent;
}

namespace game {

class ParkingPlace;
class Plane;
class GiftBox;
class GameData;

// The hangar screen's controller: start-up, buying, the saved hangar, pause/resume/quit, spawning
// planes and boxes, the coin burst, the calm-screen wait, the booster hints, the hint fingers and
// the buttons that open the side dialogs.
class HomeController : public BaseController<HomeController> {
public:
    static constexpr int FiveRateTime = 60;
    static constexpr const char* OFFLINE_ACTION = "offline_earning";
    static constexpr const char* PLANE_TEMPLATE = "UI/Plane";
    static constexpr const char* COIN_EFFECT_TEMPLATE = "Effects/CoinEffect";
    static constexpr const char* BOX_TEMPLATE = "UI/GiftBox";
    static constexpr const char* SPEED_ANIMATION_TEMPLATE = "UI/SpeedAnimation";
    // The coin burst's particle, loaded once with the templates (bursts come with every lap).
    static constexpr const char* COIN_PARTICLE_SPRITE = "Sprites/Effects/CoinParticle";
    // The hint check runs this long after the last action that asked for it.
    static constexpr float TIP_DELAY = 1.5f;
    // The sliding finger's move and its pause before the next pass; the buy finger's half pulse.
    static constexpr float TIP_SLIDE_TIME = 0.8f;
    static constexpr float TIP_SLIDE_PAUSE = 0.1f;
    static constexpr float BUY_PULSE_TIME = 0.2f;

    // What the hint fingers show.
    enum class TipKind { None, Merge, Buy, Fly };

    // Five-times rate running (process state, never stored).
    static inline bool IsFiveRate = false;
    // Whether loading the hangar schedules the offline-earnings check; cleared by a language change.
    static inline bool CheckOffline = true;

    engine::Ref<engine::Node> fiveRate;
    engine::Ref<engine::Node> freeTip;
    engine::Ref<engine::Text> buyPrice;
    engine::Ref<engine::Image> buyImage;
    engine::Ref<engine::Node> deleteBin;
    engine::Ref<engine::Node> redPoint;
    engine::Ref<engine::Node> taskRedPoint;
    engine::Ref<engine::Node> signRedPoint;
    engine::Ref<engine::HorizontalLayoutGroup> hLayout;
    engine::Ref<engine::Text> earningPerSecTxt;
    engine::Ref<engine::Node> fingerTip;
    engine::Ref<engine::Node> fingerBuy;
    engine::Ref<engine::Button> buyButton;
    // The side dialogs' buttons (the speed-x2 and auto-merge buttons are wired by their own
    // components).
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Button> taskButton;
    engine::Ref<engine::Button> signButton;
    engine::Ref<engine::Button> careerButton;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> rubyShopButton;
    engine::Ref<engine::Button> settingsButton;

    // True while the offline-earnings dialog is open.
    bool OfflineEarnShow = false;
    // True while the player holds a plane.
    bool PlaneIsPress = false;
    // True while automatic merging runs (no hints, no free-upgrade offer).
    bool PauseTip = false;

    // Creates the places and lanes, shows the offer and the badges, nudges the tutorial.
    void InitGame();
    // Restores the saved hangar, staggering take-offs 0.3 s apart; schedules the offline check.
    void LoadGame();
    // Writes the hangar record under "saved_list_planes", then lets the daily tasks save theirs.
    void SaveGame();
    // Writes the hangar record under "saved_list_planes" (planes waiting for their staggered
    // take-off count as flying) and clears the changed mark.
    void WriteHangarRecord();
    // Marks the hangar's layout as changed (a plane or box came, went, moved, took off, landed or
    // changed level; a place was added): the screen writes the record once at the end of the frame,
    // so the frame's store commit holds it. Nothing without a screen.
    static void MarkHangarChanged();
    // True while a change waits for the end-of-frame write.
    bool hangarChanged() const { return _hangarChanged; }
    // Picks and shows the offered plane and its price.
    void UpdatePrice();
    // The buy button.
    void OnBuyClick();
    // Buys index into the first free place (with coins or rubies; as a box when hasBox).
    void CheckAndSpawnNewPlane(int index, bool hasBox, bool useRuby);
    // Enough coins for the offer and a free place.
    bool canBuyPlane() const;
    // A random plane index from the levels U-b..U-a (U = highest level reached); 0 when U-a < 1.
    static int GetBuyIndex(int a, int b);
    // A plane of planeIndex on the place (scale 0.6), with the grow animation when scaleUp.
    Plane* SpawnAPlane(int planeIndex, ParkingPlace* parkPlace, bool scaleUp);
    // A box holding planeIndex dropped onto the place.
    GiftBox* SpawnABox(ParkingPlace* parkPlace, int planeIndex, bool higherBox);
    // The coin burst at position, or at the sell bin (with its bounce) when a plane was sold.
    void ShowCoinEffect(engine::Vector3 position, bool deletePlane);
    // Offers offline earnings after more than 60 s away, once the tutorial is done and the runway earns.
    void CheckAndShowOfflineEarning();
    void CheckAutoMerge();
    void CheckSpeedX2();
    void SpeedAnimation();
    // Waits `wait` seconds, then every 0.5 s until no dialog is open and no plane is held; calls cb once.
    void WaitShowDialog(std::function<void()> cb, float wait);
    // The free-purchase marker on the buy button.
    void ChangeFreeTip(bool show);
    // Refreshes the task red dot (listener of the task-complete event).
    void CheckTaskRedPoint();
    void OnTaskComplete(client::ClientEvent& evt, const client::EventArgs& args);
    // Refreshes the sign-in red dot.
    void CheckSignRedPoint();
    // Opens the new-plane dialog for the merged-from index.
    void ShowMergeNewPlane(int index);
    // Schedules a hint check TIP_DELAY seconds from now; of a burst of requests only the last checks.
    // The check shows nothing while a hint is shown, during the tutorial or while PauseTip is set;
    // else the merge finger (first equal pair), else the buy finger, else the runway finger.
    void GetTip();
    // Hides the sliding finger; with a plane, only when the hint is not a merge hint that leaves it out.
    void HideTip(Plane* plane = nullptr);
    // Hides the buy finger.
    void HideBuyTip();
    // Shows the sliding finger from start to end (world points; swapped when reverse), looping
    // for ever; when a finger hint is already shown it is hidden instead.
    void runMergeTip(engine::Vector3 start, engine::Vector3 end, bool reverse);
    // Shows the pulsing buy finger (nothing when shown).
    void runBuyTip();
    // The shown finger hint: its kind and the places it points from and to (-1: not a place; a
    // fly hint ends at the runway).
    TipKind tipKind() const;
    int tipFromPlace() const { return _tipFrom; }
    int tipToPlace() const { return _tipTo; }
    // The side dialogs' buttons: each does nothing while a tutorial step is shown (settings excepted).
    void ShowCareerDialog();
    void ShowShopDialog();
    void ShowRubyShop();
    void ShowSpeedX2Dialog();
    void ShowTaskDialog();
    void ShowSignDialog();
    void ShowLuckyDialog();
    void ShowAutoMDialog();
    void ShowSettingsDialog();
    // Opens the level-up bonus for newLevel once the screen is calm (checked at once, then every 0.5 s).
    void ShowLevelBonus(int newLevel);
    // Starts the five-times rate for FiveRateTime seconds.
    void StartFiveRate();
    // Game time at which the last running five-times rate ends; -1 when none runs.
    static double FiveRateEnd();
    // A dialog is open over the hangar (the top page holds more than one layer).
    static bool IsDialogShowed();
    // Before the screen is rebuilt for a new language: saves the hangar and turns the offline
    // check off for the rest of the run (the rebuilt screen does not offer it again).
    void PrepareLanguageRebuild();
    // Puts the process-wide flags back to their start values.
    static void ResetStatics();

    const engine::TemplatePtr& planePrefab() const { return _planePrefab; }
    // This screen's calls into other features (its HangarServices, made when it wakes).
    HangarSeams& seams();

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;
    void Start() override;
    engine::FrameHook frameHooks() const override {
        return BaseController<HomeController>::frameHooks() | engine::FrameHook::LateUpdate;
    }
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine WaitRoutine(std::function<void()> cb, float wait, bool checkFirst);
    engine::Routine TipRoutine();
    void CheckTip();
    // Where a world point lies on the canvas that holds uiNode (the node's local position there).
    engine::Vector3 UiPoint(const engine::Node* uiNode, engine::Vector3 world) const;
    // Runs open unless a tutorial step is shown.
    void OpenSideDialog(void (HangarDialogs::*open)());
    // Schedules the end of one five-times rate at game time `end` on this screen.
    void ScheduleFiveRateEnd(double end);

    // Game times at which started five-times rates end. Kept for the process, so a screen rebuilt
    // while a rate runs (language change) still ends it on time.
    static inline std::vector<double> _fiveRateEnds;

    engine::TemplatePtr _planePrefab;
    engine::TemplatePtr _coinEffect;
    engine::TemplatePtr _boxPrefab;
    engine::SpritePtr _coinSprite;
    engine::Vector3 _binScale{1, 1, 1};
    engine::Ref<HangarServices> _services;
    // The screen's own catalogue and the listeners this screen added to it.
    engine::Ref<GameData> _data;
    int _redPointListener = 0;
    int _freeTipListener = 0;
    bool _hangarChanged = false;
    // Hint fingers: pending checks, the planes of the shown merge hint, what is shown.
    int _tipCount = 0;
    std::vector<engine::Ref<Plane>> _tipPlanes;
    bool _tipIsRun = false;
    bool _buyTipIsRun = false;
    bool _tipIsFly = false;
    int _tipFrom = -1;
    int _tipTo = -1;
    engine::Tween _sequence;
    engine::Tween _buyTweener;
    bool _wasEnabled = false;
};

}  // namespace game
