#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "game/hangar/HangarSeams.h"

namespace hangartest {

// What the hangar asked of the features, kept by the test (it outlives screens rebuilt on the same
// store), and the answers the features give.
struct SeamRecord {
    // Presentation.
    std::vector<game::SoundOther> sounds;
    std::vector<game::MusicType> music;
    std::vector<std::string> toasts;
    bool dialogOpen = false;
    // Ask the framework's menu stack whether a dialog is open, instead of dialogOpen.
    bool realMenuStack = false;
    // Dialogs.
    std::vector<int> mergeDialogs;
    // Also open the new-plane dialog on the menu stack.
    bool realMergeDialog = false;
    // Also open the reward dialogs (free upgrade, level-up bonus, gift box, shop) on the menu stack.
    bool realRewardDialogs = false;
    int noMoney = 0;
    std::vector<std::pair<int, int>> freeUpgrades;  // (index, type)
    std::vector<std::pair<float, int>> offline;     // (game time, seconds away)
    int autoMergeHelp = 0;
    int speedX2Help = 0;
    std::vector<int> levelBonus;
    std::vector<game::GiftBox*> giftBoxes;
    std::vector<std::string> sideDialogs;  // "shop", "tasks", ... in the order opened
    // Tutorial and hints.
    int guideStep = 0;
    std::vector<float> guideAdvances;
    int guideHides = 0;
    int hintRestarts = 0;
    // Daily features.
    bool canSign = false;
    bool taskRedPoint = false;
    std::vector<std::pair<game::TaskType, int>> tasks;
    int taskSaves = 0;
    // Advertising.
    std::vector<std::string> inters;
    bool videoReady = true;
    std::vector<std::string> videoReadyAsked;
    std::vector<std::string> videos;
    game::HangarAds::VideoDone videoFinish;  // the last video's answer, for the test to give
    std::vector<std::string> banners;
    framework::JTokenPtr channelAdTable;
    // Analytics.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
    // Notifications.
    std::vector<std::string> repeats;  // "text@h:m"
    std::vector<std::string> sent;     // "text+delay"
};

// Recording implementations of every hangar seam, writing into one SeamRecord.
class RecordingPresentation final : public game::HangarPresentation {
public:
    explicit RecordingPresentation(SeamRecord& r)
        : _r(r), _menu(game::HangarSeams::MakeFrameworkPresentation()) {}
    void PlaySound(game::SoundOther s, float) override { _r.sounds.push_back(s); }
    void PlayMusic(game::MusicType m) override { _r.music.push_back(m); }
    // No track ever plays: every request is recorded.
    bool IsMusicPlaying(game::MusicType) override { return false; }
    void ShowToast(const std::string& text) override { _r.toasts.push_back(text); }
    int TopPageLayerCount() override {
        if (_r.realMenuStack) return _menu->TopPageLayerCount();
        return _r.dialogOpen ? 2 : 1;
    }

private:
    SeamRecord& _r;
    std::unique_ptr<game::HangarPresentation> _menu;
};

class RecordingDialogs final : public game::HangarDialogs {
public:
    explicit RecordingDialogs(SeamRecord& r) : _r(r), _menu(game::HangarSeams::MakeMenuDialogs()) {}
    void ShowMergePlane(int index) override {
        _r.mergeDialogs.push_back(index);
        if (_r.realMergeDialog) _menu->ShowMergePlane(index);
    }
    void ShowNoMoney() override { ++_r.noMoney; }
    void ShowFreeUpgrade(int index, game::Plane* plane, int type) override {
        _r.freeUpgrades.push_back({index, type});
        if (_r.realRewardDialogs) _menu->ShowFreeUpgrade(index, plane, type);
    }
    void ShowOfflineEarning(int seconds) override {
        _r.offline.push_back({engine::Engine::Get().clock().time(), seconds});
    }
    void ShowAutoMergeHelp() override { ++_r.autoMergeHelp; }
    void ShowSpeedX2Help() override { ++_r.speedX2Help; }
    void ShowLevelUpBonus(int level) override {
        _r.levelBonus.push_back(level);
        if (_r.realRewardDialogs) _menu->ShowLevelUpBonus(level);
    }
    void ShowGiftBox(game::GiftBox* box) override {
        _r.giftBoxes.push_back(box);
        if (_r.realRewardDialogs) _menu->ShowGiftBox(box);
    }
    void ShowCareer() override { _r.sideDialogs.push_back("career"); }
    void ShowShop() override {
        _r.sideDialogs.push_back("shop");
        if (_r.realRewardDialogs) _menu->ShowShop();
    }
    void ShowRubyShop() override { _r.sideDialogs.push_back("rubyShop"); }
    void ShowSpeedX2Dialog() override { _r.sideDialogs.push_back("speedX2"); }
    void ShowTasks() override { _r.sideDialogs.push_back("tasks"); }
    void ShowSign() override { _r.sideDialogs.push_back("sign"); }
    void ShowLuckySpin() override { _r.sideDialogs.push_back("luckySpin"); }
    void ShowAutoMergeDialog() override { _r.sideDialogs.push_back("autoMerge"); }
    void ShowSettings() override { _r.sideDialogs.push_back("settings"); }

private:
    SeamRecord& _r;
    std::unique_ptr<game::HangarDialogs> _menu;
};

class RecordingGuide final : public game::HangarGuide {
public:
    explicit RecordingGuide(SeamRecord& r) : _r(r) {}
    int Step() override { return _r.guideStep; }
    void Advance(float after) override { _r.guideAdvances.push_back(after); }
    void Hide() override { ++_r.guideHides; }
    void RestartHints() override { ++_r.hintRestarts; }
    void HideHintOn(game::Plane*) override {}
    void HideBuyHint() override {}

private:
    SeamRecord& _r;
};

class RecordingDaily final : public game::HangarDaily {
public:
    explicit RecordingDaily(SeamRecord& r) : _r(r) {}
    bool CanSign() override { return _r.canSign; }
    bool TaskShowsRedPoint() override { return _r.taskRedPoint; }
    void AddTask(game::TaskType t, int n) override { _r.tasks.push_back({t, n}); }
    void SaveTasks() override { ++_r.taskSaves; }

private:
    SeamRecord& _r;
};

class RecordingAds final : public game::HangarAds {
public:
    explicit RecordingAds(SeamRecord& r) : _r(r) {}
    bool IsVideoReady(const std::string& p) override {
        _r.videoReadyAsked.push_back(p);
        return _r.videoReady;
    }
    // The video's finish is held in _r.videoFinish for the test to answer.
    void ShowVideo(const std::string& p, Done start, VideoDone finish) override {
        _r.videos.push_back(p);
        if (start) start();
        _r.videoFinish = std::move(finish);
    }
    void ShowInter(const std::string& p, Done start, Done finish) override {
        _r.inters.push_back(p);
        if (start) start();
        if (finish) finish();
    }
    void ShowBanner(const std::string& p) override { _r.banners.push_back(p); }
    framework::JTokenPtr ChannelAdTable() override { return _r.channelAdTable; }

private:
    SeamRecord& _r;
};

class RecordingAnalytics final : public game::HangarAnalytics {
public:
    explicit RecordingAnalytics(SeamRecord& r) : _r(r) {}
    void Event(const std::string& name, const std::map<std::string, std::string>& params) override {
        _r.events.push_back({name, params});
    }

private:
    SeamRecord& _r;
};

class RecordingNotifications final : public game::HangarNotifications {
public:
    explicit RecordingNotifications(SeamRecord& r) : _r(r) {}
    void AddRepeat(const std::string& text, int h, int m) override {
        _r.repeats.push_back(text + "@" + std::to_string(h) + ":" + std::to_string(m));
    }
    void Send(const std::string& text, int64_t delay) override {
        _r.sent.push_back(text + "+" + std::to_string(delay));
    }

private:
    SeamRecord& _r;
};

// Puts a recorder into every seam.
inline void InstallRecorders(game::HangarSeams& seams, SeamRecord& r) {
    seams.SetPresentation(std::make_unique<RecordingPresentation>(r));
    seams.SetDialogs(std::make_unique<RecordingDialogs>(r));
    seams.SetGuide(std::make_unique<RecordingGuide>(r));
    seams.SetDaily(std::make_unique<RecordingDaily>(r));
    seams.SetAds(std::make_unique<RecordingAds>(r));
    seams.SetAnalytics(std::make_unique<RecordingAnalytics>(r));
    seams.SetNotifications(std::make_unique<RecordingNotifications>(r));
}

}  // namespace hangartest
