#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "client/ClientConfig.h"
#include "client/ClientEvent.h"
#include "client/EventManager.h"
#include "client/FirstSceneController.h"
#include "client/ServiceBases.h"
#include "client/analytics/AnalytcsModule.h"
#include "client/analytics/OrbalCenter.h"
#include "client/login/ZNPassLogin.h"
#include "client/native/NativeBackPress.h"
#include "client/native/NativeModule.h"
#include "client/update/ModMenu.h"
#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/ProcessState.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Node.h"
#include "engine/platform/Battery.h"
#include "engine/platform/PersistentData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/Template.h"
#include "engine/time/SystemClock.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/Canvas.h"
#include "engine/web/Reachability.h"
#include "framework/audio/AudioClips.h"
#include "framework/audio/AudioDevice.h"
#include "framework/audio/AudioPrefs.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/resources/AvatarManager.h"
#include "framework/security/AESKey.h"
#include "framework/template/JsonTemplateReader.h"
#include "framework/ui/BackKey.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/Utils.h"
#include "game/rewards/AutoMergeHelp.h"
#include "game/rewards/LuckySpinDialog.h"
#include "game/rewards/SpeedX2Help.h"
#include "host/FakeHost.h"
#include "tests/support/TempDir.h"

namespace {

// One registered process holder: how the test puts state into it and how it sees that state.
// withEngine: the state can only be set while an engine runs (it refers to live objects).
struct HolderProbe {
    const char* name;
    bool withEngine;
    std::function<void()> set;
    std::function<bool()> isSet;
};

class ProbeMenu : public framework::UIMod<ProbeMenu> {};

class MemoryAudioStore : public framework::AudioPrefs::IStore {
public:
    bool HasKey(std::string_view) override { return false; }
    std::int32_t GetInt(std::string_view, std::int32_t def) override { return def; }
    bool GetBool(std::string_view, bool def) override { return def; }
    void SetBool(std::string_view, bool) override {}
};

engine::NullAudioBackend g_audio;
MemoryAudioStore g_audioStore;
int g_coinChanges = 0;
engine::AudioClipPtr g_clip;

// In table order: the ClientEvent probe reads the identity counter before the EventManager probe
// makes fresh events (which take identities).
std::vector<HolderProbe> Probes() {
    using namespace std::string_literals;
    return {
        {"engine::Engine statics", false,
         [] {
             engine::TweenPath::Register("ProbePath", engine::TweenPath({{0, 0, 0}, {1, 0, 0}}, false));
             engine::SystemClock::SetManual(1000, 0);
         },
         [] { return engine::TweenPath::Find("ProbePath") || engine::SystemClock::Now() == 1000; }},
        {"engine::EngineServices standby", false,
         [] {
             engine::Canvas::SetScreenSize({10, 10});
         },
         [] { return engine::EngineServices::HasStandby(); }},
        {"engine::Battery", false, [] { engine::Battery::SetLevel(0.25f); },
         [] { return engine::Battery::Level() == 0.25f; }},
        {"engine::ResourceLoader", false, [] { engine::ResourceLoader::SetPatchDir("/probe/patch"); },
         [] { return engine::ResourceLoader::PatchDir() == "/probe/patch"; }},
        {"engine::Template reader", false, [] { framework::JsonTemplateReader::Install(); },
         [] { return engine::Template::HasReader(); }},
        {"framework::AudioDevice", false, [] { framework::AudioDevice::Install(&g_audio); },
         [] { return &framework::AudioDevice::Backend() == &g_audio; }},
        {"engine::Reachability", false,
         [] {
             engine::Reachability::SetOrigin("http://127.0.0.1:9");
             engine::Reachability::SetSwitchedOff(true);
         },
         [] { return !engine::Reachability::Origin().empty() || engine::Reachability::SwitchedOff(); }},
        {"framework::AvatarManager", false,
         [] {
             framework::AvatarManager::keepAvatars["probe"] = std::make_shared<engine::Sprite>();
             framework::AvatarManager::cleanableAvatars["probe"] = std::make_shared<engine::Sprite>();
         },
         [] {
             return framework::AvatarManager::TryGetAvatar("probe") != nullptr ||
                    !framework::AvatarManager::cleanableAvatars.empty();
         }},
        {"framework::AudioClips", false, [] { g_clip = framework::AudioClips::Load("Sounds/Merge"); },
         [] { return g_clip && framework::AudioClips::Load("Sounds/Merge") == g_clip; }},
        {"framework::AudioPrefs", false, [] { framework::AudioPrefs::Install(&g_audioStore); },
         [] { return &framework::AudioPrefs::Store() == &g_audioStore; }},
        {"framework::Localization", false,
         [] { framework::Localization::SetLanguage(framework::LanguageEnum::fr); },
         [] { return framework::Localization::Language() != framework::LanguageEnum::unkonwn; }},
        {"framework::LocalizedDict", false, [] { framework::LocalizedDict::Ins().Dict["ProbeKey"] = "x"; },
         [] { return framework::LocalizedDict::Ins().Dict.count("ProbeKey") > 0; }},
        {"framework::AESKey", false,
         [] {
             framework::AESKey::SetOverride(framework::AESKey{"probe-key", "iv"});
         },
         [] { return framework::AESKey::DefaultKey() == "probe-key"; }},
        {"framework::BackKey", true,
         [] {
             framework::BackKey::Press();
             engine::Engine::Get().Step(0.02f);
         },
         [] { return framework::BackKey::WasPressed(); }},
        {"framework::CommonTip", true, [] { framework::CommonTip::Show("probe"); },
         [] { return framework::CommonTip::Instance() != nullptr; }},
        {"framework::UIModBase main", true, [] { engine::Node::Create("Menu")->AddComponent<ProbeMenu>(); },
         [] { return framework::UIModBase::Main() != nullptr; }},
        {"client::ClientConfig", false,
         [] {
             client::ClientConfig::SetDESKey(client::ClientConfig::DESKey{"probe-des", "iv"});
         },
         [] { return client::ClientConfig::CurrentDESKey().key == "probe-des"; }},
        {"client::AnalytcsModule", false,
         [] { client::AnalytcsModule::SetPatchVersionSource([] { return 7; }); },
         [] { return client::AnalytcsModule::PatchVersionCode() == 7; }},
        {"client::OrbalCenter", false, [] { client::OrbalCenter::SetAccount("probe", "none"); },
         [] { return client::OrbalCenter::CurUid() == "probe" || client::OrbalCenter::LogCount() != 0; }},
        {"engine::PersistentData", false, [] { engine::PersistentData::SetPath("/nonexistent/probe"); },
         [] { return !engine::PersistentData::Path().empty(); }},
        {"client::ServiceBases", false,
         [] { client::ServiceBases::Install(client::ServiceBases::All("http://127.0.0.1:9")); },
         [] { return client::ServiceBases::Current().Any(); }},
        {"client::ClientEvent ids", false, [] { client::ClientEvent e; },
         [] { return client::ClientEvent::EvtID() != 0; }},
        {"client::EventManager", false, [] { (void)client::EventManager::playScoreChanged(); },
         [] {
             int before = client::ClientEvent::EvtID();
             (void)client::EventManager::TaskComplete();
             return client::ClientEvent::EvtID() == before;  // no fresh events were made
         }},
        {"client::FirstSceneController", true,
         [] { engine::Node::Create("First")->AddComponent<client::FirstSceneController>(); },
         [] { return client::FirstSceneController::instance != nullptr; }},
        {"client::NativeBackPress", false, [] { client::NativeBackPress::SetRunsOnAndroid(true); },
         [] { return client::NativeBackPress::RunsOnAndroid(); }},
        {"client::NativeModule", false,
         [] { client::NativeModule::SetHost(std::make_shared<host::FakeHost>()); },
         [] { return client::NativeModule::Host() != nullptr; }},
        {"client::ModMenu", false,
         [] {
             client::ModMenu::passUpdateTime = 123;
             client::ModMenu::hotUpdateEnabled = true;
         },
         [] { return client::ModMenu::passUpdateTime != 0 || client::ModMenu::hotUpdateEnabled; }},
        {"client::ZNPassLogin", false,
         [] {
             client::ZNPassLogin::Token = "probe";
             client::ZNPassLogin::isBindCard = true;
         },
         [] { return !client::ZNPassLogin::Token.empty() || client::ZNPassLogin::isBindCard; }},
        {"game::CPlayerPrefs", false, [] { game::CPlayerPrefs::useHashKey(true); },
         [] {
             game::CPlayerPrefs::SetInt("ProbePlain", 1);
             bool hashed = !engine::PlayerPrefs::HasKey("ProbePlain");
             game::CPlayerPrefs::DeleteKey("ProbePlain");
             return hashed;
         }},
        {"game::CurrencyController", false,
         [] { game::CurrencyController::AddCoinChanged([] { ++g_coinChanges; }); },
         [] {
             int before = g_coinChanges;
             game::CurrencyController::SetTotalCoin(engine::decimal(5));
             return g_coinChanges > before;
         }},
        {"game::GameData", false,
         [] {
             game::GameData::OtherVer = "probe";
             game::GameData::StartScale = false;
         },
         [] { return !game::GameData::OtherVer.empty() || !game::GameData::StartScale; }},
        {"game::HomeController", false,
         [] {
             game::HomeController::IsFiveRate = true;
             game::HomeController::CheckOffline = false;
         },
         [] { return game::HomeController::IsFiveRate || !game::HomeController::CheckOffline; }},
        {"game::rewards", false,
         [] {
             game::SpeedX2Help::IsShow = true;
             game::AutoMergeHelp::IsShow = true;
         },
         [] { return game::SpeedX2Help::IsShow || game::AutoMergeHelp::IsShow; }},
        {"game::LuckySpinDialog last spin", false,
         [] {
             game::LuckySpinDialog::RecordLast({2, "ruby+50"});
         },
         [] { return game::LuckySpinDialog::Last().sector != -1; }},
        {"game::Utils", false,
         [] {
             game::Utils::SetInt("ProbeCached", 5);
             engine::PlayerPrefs::DeleteAll();  // the value now lives only in the cache
         },
         [] { return game::Utils::GetInt("ProbeCached", 0) == 5; }},
    };
}

class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::GameApp::ResetProcessState();
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir.Path()));
    }
    void TearDown() override {
        app::GameApp::ResetProcessState();
        engine::PlayerPrefs::Close();
    }

    // Sets the probes of one kind (with or without an engine), checks they took, resets the
    // process and checks that none of them kept its state.
    static void SetResetAndCheck(const std::vector<HolderProbe>& probes, bool withEngine) {
        std::vector<const HolderProbe*> kind;
        for (const auto& p : probes)
            if (p.withEngine == withEngine) kind.push_back(&p);
        for (const auto* p : kind) p->set();
        for (const auto* p : kind) EXPECT_TRUE(p->isSet()) << p->name << ": the probe did not take";
        engine::ProcessState::ResetAll();
        for (const auto* p : kind) EXPECT_FALSE(p->isSet()) << p->name << " kept its state";
    }

    testsupport::TempDir dir;
};

TEST_F(ProcessStateTest, EveryRegisteredHolderHasAProbe) {
    std::set<std::string> probed;
    for (const auto& p : Probes()) probed.insert(p.name);
    std::vector<std::string> names = engine::ProcessState::Names();
    for (const auto& name : names)
        EXPECT_TRUE(probed.count(name)) << name << " registers a reset that no probe here checks";
    for (const auto& name : probed)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is not registered";
}

TEST_F(ProcessStateTest, OneResetForgetsWhatEveryHolderWasGiven) {
    auto probes = Probes();
    SetResetAndCheck(probes, false);
    {
        engine::Engine eng;
        framework::JsonTemplateReader::Install();
        framework::UIComponents::Register();
        engine::Node::Create("Canvas")->AddComponent<engine::Canvas>();
        SetResetAndCheck(probes, true);
    }
}

}  // namespace
