#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/ProcessState.h"

namespace game {

class Plane;
class GiftBox;

// Sound effects of the hangar, in the clip order of the sound set.
enum class SoundOther { Goal = 0, Merge, Return, Start, Unswap, Buy, MergeNew, LevelUp, Run };

// Music of a scene: none, the home loop, the speed-x2 loop.
enum class MusicType { None = 0, MainMusic = 1, SpeedX2 = 2 };

// Daily-task kinds the hangar counts.
enum class TaskType { Merge = 1001, BuyPlane = 1002 };

// The calls the hangar makes into features that are built elsewhere (dialogs, tutorial, audio,
// analytics, advertising, daily tasks). Each slot is a plain function object; an empty slot does
// nothing and a query without one answers "no dialog, no step". The owner of a feature fills its
// slot when it starts; Reset empties all of them (a fresh process).
struct HomeHooks {
    // Audio.
    static inline std::function<void(SoundOther, float)> playSound;
    static inline std::function<void(MusicType)> playMusic;
    static inline std::function<bool(MusicType)> isMusicPlaying;
    // UI stack: number of layers of the top page (a dialog is open when it is above 1).
    static inline std::function<int()> topPageLayerCount;
    // The toast.
    static inline std::function<void(const std::string&)> showToast;
    // The new-plane dialog for the merged-from index.
    static inline std::function<void(int)> showMergePlane;
    // Tutorial: the step shown (0 = none), advance after seconds, hide the guides.
    static inline std::function<int()> guideStep;
    static inline std::function<void(float)> guideAdvance;
    static inline std::function<void()> guideHide;
    // Dialogs of later features.
    static inline std::function<void()> noMoneyDialog;
    static inline std::function<void(int, Plane*, int)> freeUpgrade;
    static inline std::function<void(int)> offlineEarning;
    static inline std::function<void()> autoMergeHelp;
    static inline std::function<void()> speedX2Help;
    static inline std::function<void(int)> levelUpBonus;
    static inline std::function<void(GiftBox*)> giftBoxDialog;
    // Side features.
    static inline std::function<bool()> dailySignCanSign;
    static inline std::function<bool()> dailyTaskShowRedPoint;
    static inline std::function<void(TaskType, int)> dailyTaskAdd;
    static inline std::function<void()> dailyTaskSave;
    static inline std::function<void(const std::string&, const std::map<std::string, std::string>&)>
        statEvent;
    static inline std::function<void(const std::string&)> showInter;
    static inline std::function<void(const std::string&)> showBanner;
    // Hints (merge finger, buy finger).
    static inline std::function<void()> hintRestart;
    static inline std::function<void(Plane*)> hintHideOn;
    static inline std::function<void()> hintHideBuy;

    // Calls that tolerate an empty slot.
    static void PlaySound(SoundOther s, float volume = 1.0f) {
        if (playSound) playSound(s, volume);
    }
    static void PlayMusic(MusicType m) {
        if (playMusic) playMusic(m);
    }
    static bool IsMusicPlaying(MusicType m) { return isMusicPlaying ? isMusicPlaying(m) : false; }
    static int TopPageLayerCount() { return topPageLayerCount ? topPageLayerCount() : 1; }
    static void ShowToast(const std::string& text) {
        if (showToast) showToast(text);
    }
    static void ShowMergePlane(int index) {
        if (showMergePlane) showMergePlane(index);
    }
    static int GuideStep() { return guideStep ? guideStep() : 0; }
    static void GuideAdvance(float after) {
        if (guideAdvance) guideAdvance(after);
    }
    static void GuideHide() {
        if (guideHide) guideHide();
    }
    static void NoMoneyDialog() {
        if (noMoneyDialog) noMoneyDialog();
    }
    static void FreeUpgrade(int index, Plane* plane, int type) {
        if (freeUpgrade) freeUpgrade(index, plane, type);
    }
    static void OfflineEarning(int seconds) {
        if (offlineEarning) offlineEarning(seconds);
    }
    static void AutoMergeHelp() {
        if (autoMergeHelp) autoMergeHelp();
    }
    static void SpeedX2Help() {
        if (speedX2Help) speedX2Help();
    }
    static void LevelUpBonus(int level) {
        if (levelUpBonus) levelUpBonus(level);
    }
    static void GiftBoxDialog(GiftBox* box) {
        if (giftBoxDialog) giftBoxDialog(box);
    }
    static bool DailySignCanSign() { return dailySignCanSign ? dailySignCanSign() : false; }
    static bool DailyTaskShowRedPoint() { return dailyTaskShowRedPoint ? dailyTaskShowRedPoint() : false; }
    static void DailyTaskAdd(TaskType t, int n) {
        if (dailyTaskAdd) dailyTaskAdd(t, n);
    }
    static void DailyTaskSave() {
        if (dailyTaskSave) dailyTaskSave();
    }
    static void StatEvent(const std::string& name, const std::map<std::string, std::string>& params) {
        if (statEvent) statEvent(name, params);
    }
    static void ShowInter(const std::string& placement) {
        if (showInter) showInter(placement);
    }
    static void ShowBanner(const std::string& placement) {
        if (showBanner) showBanner(placement);
    }
    static void HintRestart() {
        if (hintRestart) hintRestart();
    }
    static void HintHideOn(Plane* p) {
        if (hintHideOn) hintHideOn(p);
    }
    static void HintHideBuy() {
        if (hintHideBuy) hintHideBuy();
    }

    // Empties every slot.
    static void Reset() {
        playSound = {};
        playMusic = {};
        isMusicPlaying = {};
        topPageLayerCount = {};
        showToast = {};
        showMergePlane = {};
        guideStep = {};
        guideAdvance = {};
        guideHide = {};
        noMoneyDialog = {};
        freeUpgrade = {};
        offlineEarning = {};
        autoMergeHelp = {};
        speedX2Help = {};
        levelUpBonus = {};
        giftBoxDialog = {};
        dailySignCanSign = {};
        dailyTaskShowRedPoint = {};
        dailyTaskAdd = {};
        dailyTaskSave = {};
        statEvent = {};
        showInter = {};
        showBanner = {};
        hintRestart = {};
        hintHideOn = {};
        hintHideBuy = {};
    }
};

inline const engine::ProcessState::Registration homeHooksReset("game::HomeHooks", &HomeHooks::Reset);

}  // namespace game
