#include "game/hangar/HangarSeams.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ads/AdsModule.h"
#include "client/analytics/StatEvent.h"
#include "client/iap/IAPModule.h"
#include "client/notification/NotificationModule.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "framework/audio/Music.h"
#include "framework/audio/Sound.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIPage.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/MergePlane.h"
#include "game/rewards/AutoMergeDialog.h"
#include "game/rewards/AutoMergeHelp.h"
#include "game/rewards/CareerDialog.h"
#include "game/rewards/DailyFeature.h"
#include "game/rewards/DailySignDialog.h"
#include "game/rewards/DailyTaskDialog.h"
#include "game/rewards/FreeUpgrade.h"
#include "game/rewards/GiftBoxDialog.h"
#include "game/rewards/GuideManager.h"
#include "game/rewards/LevelUpBonus.h"
#include "game/rewards/LuckySpinDialog.h"
#include "game/rewards/NoMoneyDialog.h"
#include "game/rewards/OfflineEarning.h"
#include "game/rewards/RewardBehaviours.h"
#include "game/rewards/RubyShop.h"
#include "game/rewards/SettingDialog.h"
#include "game/rewards/ShopDialog.h"
#include "game/rewards/SpeedX2Dialog.h"
#include "game/rewards/SpeedX2Help.h"
#include "game/rewards/TutorialBehaviours.h"

namespace game {

namespace {

// Notes, once per feature and object, that a call reached a default that does nothing.
class Unwired {
public:
    explicit Unwired(const char* feature) : _feature(feature) {}
    void Note() {
#ifndef NDEBUG
        if (_logged) return;
        _logged = true;
        engine::Log::Info(std::string("[HangarSeams] no ") + _feature +
                          " feature is installed; calls do nothing");
#endif
    }

private:
    const char* _feature;
    [[maybe_unused]] bool _logged = false;
};

class SilentPresentation final : public HangarPresentation {
public:
    void PlaySound(SoundOther, float) override { _unwired.Note(); }
    void PlayMusic(MusicType) override { _unwired.Note(); }
    bool IsMusicPlaying(MusicType) override {
        _unwired.Note();
        return false;
    }
    void ShowToast(const std::string&) override { _unwired.Note(); }
    int TopPageLayerCount() override {
        _unwired.Note();
        return 1;
    }

private:
    Unwired _unwired{"presentation"};
};

class NoDialogs : public HangarDialogs {
public:
    void ShowMergePlane(int) override { _unwired.Note(); }
    void ShowNoMoney() override { _unwired.Note(); }
    void ShowFreeUpgrade(int, Plane*, int) override { _unwired.Note(); }
    void ShowOfflineEarning(int) override { _unwired.Note(); }
    void ShowAutoMergeHelp() override { _unwired.Note(); }
    void ShowSpeedX2Help() override { _unwired.Note(); }
    void ShowLevelUpBonus(int) override { _unwired.Note(); }
    void ShowGiftBox(GiftBox*) override { _unwired.Note(); }
    void ShowCareer() override { Coming(); }
    void ShowShop() override { Coming(); }
    void ShowRubyShop() override { Coming(); }
    void ShowSpeedX2Dialog() override { Coming(); }
    void ShowTasks() override { Coming(); }
    void ShowSign() override { Coming(); }
    void ShowLuckySpin() override { Coming(); }
    void ShowAutoMergeDialog() override { Coming(); }
    void ShowSettings() override { Coming(); }

protected:
    // A side dialog that is not built yet: a short toast, so its button is never silent.
    void Coming() {
        _unwired.Note();
        HangarSeams::Current().Presentation().ShowToast(framework::LocalizedUtil::t(DIALOG_COMING));
    }

private:
    Unwired _unwired{"reward dialogs"};
};

class NoGuide final : public HangarGuide {
public:
    int Step() override {
        _unwired.Note();
        return 0;
    }
    void Advance(float) override { _unwired.Note(); }
    void Hide() override { _unwired.Note(); }
    void RestartHints() override { _unwired.Note(); }
    void HideHintOn(Plane*) override { _unwired.Note(); }
    void HideBuyHint() override { _unwired.Note(); }

private:
    Unwired _unwired{"tutorial and hints"};
};

class NoDaily final : public HangarDaily {
public:
    bool CanSign() override {
        _unwired.Note();
        return false;
    }
    bool TaskShowsRedPoint() override {
        _unwired.Note();
        return false;
    }
    void AddTask(TaskType, int) override { _unwired.Note(); }
    void SaveTasks() override { _unwired.Note(); }

private:
    Unwired _unwired{"daily sign-in and tasks"};
};

framework::JTokenPtr ClientChannelAdTable() {
    client::Client* c = client::Client::Ins();
    return c && c->Config ? (*c->Config)["ChannelAd"] : nullptr;
}

class NoAds final : public HangarAds {
public:
    bool IsVideoReady(const std::string&) override {
        _unwired.Note();
        return false;
    }
    void ShowVideo(const std::string&, Done, VideoDone) override { _unwired.Note(); }
    void ShowInter(const std::string&, Done, Done finish) override {
        _unwired.Note();
        if (finish) finish();
    }
    void ShowBanner(const std::string&) override { _unwired.Note(); }
    framework::JTokenPtr ChannelAdTable() override { return ClientChannelAdTable(); }

private:
    Unwired _unwired{"advertising"};
};

// The client's advertising module; without a client (or before its ads module) no video is ready
// and an interstitial closes at once.
class ClientAds final : public HangarAds {
public:
    bool IsVideoReady(const std::string& placement) override {
        client::AdsModule* ads = Module();
        return ads && ads->IsVideoReady(placement);
    }
    void ShowVideo(const std::string& placement, Done start, VideoDone finish) override {
        client::AdsModule* ads = Module();
        if (!ads) {
            if (finish) finish(nullptr);
            return;
        }
        ads->ShowVideo(placement, Started(std::move(start)),
                       [finish = std::move(finish)](client::NativeAnswer a) {
                           if (framework::Sound::Ins) framework::Sound::Ins->ADFinish();
                           if (finish) finish(a);
                       });
    }
    void ShowInter(const std::string& placement, Done start, Done finish) override {
        client::AdsModule* ads = Module();
        if (!ads) {
            if (finish) finish();
            return;
        }
        ads->ShowInter(placement, Started(std::move(start)),
                       [finish = std::move(finish)](client::NativeAnswer) {
                           if (framework::Sound::Ins) framework::Sound::Ins->ADFinish();
                           if (finish) finish();
                       });
    }
    void ShowBanner(const std::string& placement) override {
        if (client::AdsModule* ads = Module()) ads->ShowBanner(placement);
    }
    framework::JTokenPtr ChannelAdTable() override { return ClientChannelAdTable(); }

private:
    static client::AdsModule* Module() {
        client::Client* c = client::Client::Ins();
        return c ? c->Ads : nullptr;
    }
    static client::AdsModule::Callback Started(Done start) {
        return [start = std::move(start)](client::NativeAnswer) {
            if (framework::Sound::Ins) framework::Sound::Ins->ADStart();
            if (start) start();
        };
    }
};

class NoAnalytics final : public HangarAnalytics {
public:
    void Event(const std::string&, const std::map<std::string, std::string>&) override { _unwired.Note(); }

private:
    Unwired _unwired{"analytics"};
};

// Raises each event of the catalogue through the client's analytics; a name outside it is a
// programming error, logged once per name.
class ClientAnalytics final : public HangarAnalytics {
public:
    void Event(const std::string& name, const std::map<std::string, std::string>& params) override {
        const client::StatEvent* event = client::StatEvent::Find(name);
        if (!event) {
            if (_unknown.insert(name).second) engine::Log::Error("[HangarSeams] no analytics event " + name);
            return;
        }
        client::StatParams copy;
        for (const auto& [key, value] : params) copy.emplace(key, value);
        event->Trigger(copy);
    }

private:
    std::set<std::string> _unknown;
};

class NoNotifications final : public HangarNotifications {
public:
    void AddRepeat(const std::string&, int, int) override { _unwired.Note(); }
    void Send(const std::string&, int64_t) override { _unwired.Note(); }

private:
    Unwired _unwired{"notifications"};
};

// The client's notification module. The daily reminder of an hour and minute is one entry: a
// second screen (or a language switch) updates its text instead of adding another.
class ClientNotifications final : public HangarNotifications {
public:
    static constexpr const char* TITLE = "Hangar Merge";

    void AddRepeat(const std::string& text, int hour, int minute) override {
        client::NotificationModule* m = Module();
        if (!m) return;
        for (const auto& info : m->RepeatDayMessage()) {
            if (info->Title == TITLE && info->Time.Hour == hour && info->Time.Minute == minute) {
                info->Message = text;
                return;
            }
        }
        auto info = std::make_shared<client::NotificationInfo>();
        info->Title = TITLE;
        info->Message = text;
        info->Time.Hour = hour;
        info->Time.Minute = minute;
        m->AddRepeat(std::move(info));
    }
    void Send(const std::string& text, int64_t delaySeconds) override {
        client::NotificationModule* m = Module();
        if (!m) return;
        client::NotificationInfo info{TITLE, text, {}};
        info.Time.AddSecond = static_cast<int>(std::clamp<int64_t>(delaySeconds, 1, INT32_MAX));
        m->Send(info);
    }

private:
    static client::NotificationModule* Module() {
        client::Client* c = client::Client::Ins();
        return c ? c->Notification : nullptr;
    }
};

class FrameworkPresentation final : public HangarPresentation {
public:
    void PlaySound(SoundOther s, float volume) override {
        if (framework::Sound::Ins)
            framework::Sound::Ins->Play(static_cast<framework::Sound::Others>(s), volume);
    }
    void PlayMusic(MusicType m) override {
        if (framework::Music::Ins) framework::Music::Ins->Play(static_cast<framework::Music::Type>(m));
    }
    bool IsMusicPlaying(MusicType m) override {
        return framework::Music::Ins &&
               framework::Music::Ins->currentType == static_cast<framework::Music::Type>(m);
    }
    void ShowToast(const std::string& text) override { framework::CommonTip::Show(text); }
    int TopPageLayerCount() override {
        framework::UIModBase* menu = framework::UIModBase::Main();
        framework::UIPage* page = menu ? menu->TopPage() : nullptr;
        return page ? static_cast<int>(page->Groups.size()) : 1;
    }
};

class MenuDialogs final : public NoDialogs {
public:
    void ShowMergePlane(int index) override { MergePlane::Show(index); }
    void ShowSpeedX2Dialog() override { SpeedX2Dialog::Show(); }
    void ShowSpeedX2Help() override { SpeedX2Help::Show(); }
    void ShowAutoMergeDialog() override { AutoMergeDialog::Show(); }
    void ShowAutoMergeHelp() override { AutoMergeHelp::Show(); }
    void ShowOfflineEarning(int seconds) override { OfflineEarning::Show(seconds); }
    void ShowRubyShop() override { RubyShop::Show(); }
    void ShowShop() override { ShopDialog::Show(); }
    void ShowFreeUpgrade(int index, Plane* plane, int type) override {
        FreeUpgrade::Show(index, plane, type == 1);
    }
    void ShowLevelUpBonus(int level) override { LevelUpBonus::Show(level); }
    void ShowGiftBox(GiftBox* box) override { GiftBoxDialog::Show(box); }
    void ShowTasks() override { DailyTaskDialog::Show(); }
    void ShowSign() override { DailySignDialog::Show(); }
    void ShowLuckySpin() override { LuckySpinDialog::Show(); }
    void ShowNoMoney() override { NoMoneyDialog::Show(); }
    void ShowCareer() override { CareerDialog::Show(); }
    void ShowSettings() override { SettingDialog::Show(); }
};

}  // namespace

HangarSeams::HangarSeams()
    : _defaultPresentation(std::make_unique<SilentPresentation>()),
      _defaultDialogs(std::make_unique<NoDialogs>()),
      _defaultGuide(std::make_unique<NoGuide>()),
      _defaultDaily(std::make_unique<NoDaily>()),
      _defaultAds(std::make_unique<NoAds>()),
      _defaultAnalytics(std::make_unique<NoAnalytics>()),
      _defaultNotifications(std::make_unique<NoNotifications>()) {}

HangarSeams::~HangarSeams() = default;

HangarSeams& HangarSeams::Of(const engine::Component& c) {
    if (auto* services = c.GetComponentInParent<HangarServices>()) return services->seams;
    return Current();
}

HangarSeams& HangarSeams::Current() {
    if (HangarServices::Ins) return HangarServices::Ins->seams;
    static HangarSeams defaults;
    return defaults;
}

std::unique_ptr<HangarPresentation> HangarSeams::MakeFrameworkPresentation() {
    return std::make_unique<FrameworkPresentation>();
}

std::unique_ptr<HangarAnalytics> HangarSeams::MakeClientAnalytics() {
    return std::make_unique<ClientAnalytics>();
}

std::unique_ptr<HangarDialogs> HangarSeams::MakeMenuDialogs() {
    return std::make_unique<MenuDialogs>();
}

std::unique_ptr<HangarAds> HangarSeams::MakeClientAds() {
    return std::make_unique<ClientAds>();
}

std::unique_ptr<HangarNotifications> HangarSeams::MakeClientNotifications() {
    return std::make_unique<ClientNotifications>();
}

void RegisterFeatureBehaviours() {
    RegisterRewardBehaviours();
    RegisterDailyBehaviours();
    RegisterTutorialBehaviours();
}

void InstallHangarFeatures(HangarSeams& seams) {
    seams.SetPresentation(HangarSeams::MakeFrameworkPresentation());
    seams.SetDialogs(HangarSeams::MakeMenuDialogs());
    seams.SetAds(HangarSeams::MakeClientAds());
    // Rubies bought in the store reach the balance (results that came before the hangar wait).
    if (client::Client* c = client::Client::Ins(); c && c->IAP)
        c->IAP->SetCreditRubies([](int32_t rubies) { CurrencyController::ChangeRuby(rubies); });
    // Reminders only where a client shell runs: without one the texts are not even looked up.
    if (client::Client* c = client::Client::Ins(); c && c->Notification)
        seams.SetNotifications(HangarSeams::MakeClientNotifications());
    seams.SetAnalytics(HangarSeams::MakeClientAnalytics());
    seams.SetDaily(std::make_unique<DailyFeature>());
    seams.SetGuide(GuideManager::MakeSeam());
}

}  // namespace game
