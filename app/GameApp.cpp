#include "app/GameApp.h"

#include <algorithm>

#include "client/Client.h"
#include "client/ClientBehaviours.h"
#include "client/ClientConfig.h"
#include "client/ClientEvent.h"
#include "client/EventManager.h"
#include "client/FirstSceneController.h"
#include "client/analytics/OrbalCenter.h"
#include "client/native/NativeBackPress.h"
#include "client/native/NativeModule.h"
#include "client/update/ModMenu.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/PersistentData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SpriteAtlasManager.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAssets.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/audio/AudioClips.h"
#include "framework/audio/AudioComponents.h"
#include "framework/audio/AudioDevice.h"
#include "framework/audio/AudioPrefs.h"
#include "framework/audio/Music.h"
#include "framework/audio/Sound.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/AESKey.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/template/JsonTemplateReader.h"
#include "framework/ui/BackKey.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/UIComponents.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarBehaviours.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/Utils.h"
#include "host/DesktopHost.h"
#include "host/DesktopHostScreens.h"
#include "shooter/Mods.h"
#include "shooter/ShooterScene.h"

namespace app {

namespace {

// The program's part of the first scene's start-up: the first screen opens on the menu stack, or
// the start-up goes on into the arcade shooter's scene as the game's own entry would.
class GameFirstSceneSteps final : public client::FirstSceneSteps {
public:
    explicit GameFirstSceneSteps(std::string scene = {}) : _scene(std::move(scene)) {}
    void OpenFirstScreen() override {
        if (_scene == shooter::ModGame::SCENE)
            shooter::ModGame::StartGame();
        else if (framework::UIModBase* menu = GameApp::Menu())
            menu->Overlay(std::vector<std::string>{GameApp::FIRST_SCREEN});
        else
            engine::Log::Error("first screen: the menu module has no stack");
    }

private:
    std::string _scene;
};

}  // namespace

void GameApp::ResetProcessState() {
    engine::ProcessState::ResetAll();
}

GameApp::GameApp(GameSettings settings, std::unique_ptr<engine::IAudioBackend> audio)
    : _settings(std::move(settings)), _audio(std::move(audio)) {
    ResetProcessState();
    if (!_settings.assets.empty()) engine::ResourceLoader::SetPackagedRoot(_settings.assets.string());
    client::ServiceBases::Install(_settings.services);
    // Hot update downloads into the data directory's "Update" folder, which resources then read
    // before the packaged ones; with it off no downloaded file is ever read.
    client::ModMenu::hotUpdateEnabled = _settings.services.hotUpdate;
    if (_settings.services.hotUpdate && !_settings.dataDir.empty())
        engine::ResourceLoader::SetPatchDir((_settings.dataDir / "Update").string());
    engine::PersistentData::SetPath(_settings.dataDir);
    // A headless run repeats exactly for one seed and script, session ids included.
    if (_settings.headless)
        client::OrbalCenter::SetSessionIdSource(client::OrbalCenter::SeededIds(_settings.seed));
    if (!_audio) _audio = std::make_unique<engine::NullAudioBackend>();
    engine::Random::InitState(_settings.seed);

    framework::JsonTemplateReader::Install();
    framework::UIComponents::Register();
    framework::AudioComponents::Register();
    client::ClientBehaviours::Register();
    game::RegisterHangarBehaviours();
    shooter::RegisterShooterBehaviours();
    framework::AudioDevice::Install(_audio.get());
    framework::AudioPrefs::Install(&_audioStore);

    _fonts = std::make_unique<engine::FontLibrary>();
    _fonts->SetLanguage("en");
    engine::Text::SetFontLibrary(_fonts.get());
    _langHandler = framework::Localization::AddLanguageChanged(
        [fonts = _fonts.get()](framework::LanguageEnum, framework::LanguageEnum lang) {
            if (lang != framework::LanguageEnum::unkonwn) fonts->SetLanguage(framework::LanguageName(lang));
        });

    _desktop = std::make_shared<host::DesktopHost>();
    // The simulated store reports back-end orders paid to the development back-end's centre.
    if (!_settings.services.center.empty())
        _desktop->settings().payUrl = _settings.services.center + "/dev/pay";
    if (_settings.headless) {
        // No outside programs from a headless run: notifications and links become log lines.
        _desktop->SetNotifier([](const std::string&, const std::string&) { return false; });
        _desktop->SetUrlOpener([](const std::string& url) {
            // Without its query: the user centre's address carries the session token there.
            engine::Log::Info("[DesktopHost] would open " + url.substr(0, url.find_first_of("?#")));
            return true;
        });
    }
    _recorder = std::make_shared<RecordingHost>(_desktop, _settings.recordForDump);
    client::NativeModule::SetHost(_recorder);

    _engine = std::make_unique<engine::Engine>();
    SetScreenSize(_settings.screenWidth, _settings.screenHeight);
    engine::UIEventSystem::AttachTo(_engine.get());
    _desktop->Attach(*_engine);
    // The host's "quit" operation ends the program like closing the window.
    _desktop->onQuit = [this] { Quit(); };
    host::DesktopHostScreens::Install(_desktop, *_engine);
    if (_settings.recordForDump) {
        _events = std::make_unique<GameRecorder>();
        _engine->AddFrameHook(engine::FramePhase::BeginFrame, [this] { _events->Tap(); });
    }
    _engine->AddFrameHook(engine::FramePhase::EndOfFrame, [this] {
        engine::PlayerPrefs::EndFrame();
        // Play time counts unscaled frame time, in the window and headless alike.
        _sinceBackup += _engine->clock().unscaledDeltaTime();
        if (_sinceBackup >= BACKUP_INTERVAL) {
            _sinceBackup = 0.0;
            if (engine::PlayerPrefs::Saving()) engine::PlayerPrefs::Backup();
        }
        // A screen built during this frame is tapped before the store notice can toast on it.
        if (_events) _events->Tap();
        NoticeStore();
    });
    RegisterScenes();
}

GameApp::~GameApp() {
    Quit();
    _events.reset();
    _engine.reset();
    engine::PlayerPrefs::Close();
    framework::Localization::RemoveLanguageChanged(_langHandler);
    client::NativeModule::SetHost(nullptr);
    ResetProcessState();
}

void GameApp::SetScreenSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (_engine->screenWidth == width && _engine->screenHeight == height &&
        engine::Canvas::ScreenSize() == engine::Vector2{float(width), float(height)})
        return;
    _engine->screenWidth = width;
    _engine->screenHeight = height;
    engine::Canvas::SetScreenSize({float(width), float(height)});
    engine::Canvas::SetSafeArea({0.0f, 0.0f, float(width), float(height)});
}

int GameApp::ScreenWidth() const {
    return _engine->screenWidth;
}

int GameApp::ScreenHeight() const {
    return _engine->screenHeight;
}

bool GameApp::ProtectedAudioStore::HasKey(std::string_view key) {
    return game::CPlayerPrefs::HasKey(key);
}
std::int32_t GameApp::ProtectedAudioStore::GetInt(std::string_view key, std::int32_t def) {
    return game::CPlayerPrefs::GetInt(key, def);
}
bool GameApp::ProtectedAudioStore::GetBool(std::string_view key, bool def) {
    return game::CPlayerPrefs::GetBool(key, def);
}
void GameApp::ProtectedAudioStore::SetBool(std::string_view key, bool value) {
    game::CPlayerPrefs::SetBool(key, value);
}

void GameApp::RegisterScenes() {
    shooter::RegisterShooterScene(_engine->scenes());
    _engine->scenes().Register(FIRST_SCENE, [scene = _settings.scene](engine::Scene&) {
        // The scene's own canvas above the menu stack: the toast shows here, outside the stack.
        engine::Node* top = engine::Node::Create("Canvas");
        top->AddComponent<engine::RectTransform>();
        auto* topCanvas = top->AddComponent<engine::Canvas>();
        topCanvas->referenceResolution = {float(DESIGN_WIDTH), float(DESIGN_HEIGHT)};
        topCanvas->sortingOrder = 100;
        // The menu module: its start creates the client; its stack shows every screen and dialog.
        engine::Node* menu = engine::Node::Create("ModMenu");
        menu->AddComponent<engine::RectTransform>();
        auto* canvas = menu->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {float(DESIGN_WIDTH), float(DESIGN_HEIGHT)};
        menu->AddComponent<MenuStack>();
        auto* modMenu = menu->AddComponent<client::ModMenu>();
        // The version label, small in the top canvas's bottom-left corner above every screen.
        if (engine::Node* label = engine::Instantiate(engine::Template::Load("UI/VersionLabel"), top))
            modMenu->versionLabel = engine::Ref<engine::Text>(label->GetComponentInChildren<engine::Text>());
        // The players of music and effects, kept across loads with the menu.
        engine::Node* audio = engine::Node::Create("Audio", menu);
        auto* music = audio->AddComponent<framework::Music>();
        for (const char* track : {"", "Sounds/MainMusic", "Sounds/SpeedX2"})
            music->musicClips.push_back(*track ? framework::AudioClips::Load(track) : nullptr);
        auto* sound = audio->AddComponent<framework::Sound>();
        sound->buttonClips.push_back(framework::AudioClips::Load("Sounds/Click"));
        for (const char* effect :
             {"Goal", "Merge", "Return", "Start", "Unswap", "Buy", "MergeNew", "LevelUp", "Run"})
            sound->otherClips.push_back(framework::AudioClips::Load(std::string("Sounds/") + effect));
        // Made after the menu module, so the menu's start (which creates the client) runs before the
        // first scene's start opens the hangar: the hangar then finds the client's configuration
        // and modules when it wakes.
        engine::Node* first = engine::Node::Create("FirstScene");
        first->AddComponent<GameFirstSceneSteps>(scene);
        first->AddComponent<client::FirstSceneController>();
    });
}

bool GameApp::Start(std::string& error) {
    if (_started) return true;
    _started = true;
    bool stored = engine::PlayerPrefs::Open(_settings.dataDir);
    if (!stored) error = engine::PlayerPrefs::Problem() + "; progress is not being saved (memory only)";
    _toldRestored = engine::PlayerPrefs::RestoredFrom().empty();
    if (stored) engine::PlayerPrefs::Backup();
    if (_settings.lang) framework::PlayerPrefsAES::SetString("lang", *_settings.lang);
    _engine->scenes().LoadScene(FIRST_SCENE);
    return stored;
}

void GameApp::NoticeStore() {
    if (!_toldRestored && game::HomeController::Ins) {
        _toldRestored = true;
        game::HomeController::Ins->seams().Presentation().ShowToast(
            framework::LocalizedUtil::t("ProgressRestored"));
    }
    if (engine::PlayerPrefs::Saving()) {
        _toldNotSaving = false;
    } else if (!_toldNotSaving && game::HomeController::Ins) {
        _toldNotSaving = true;
        game::HomeController::Ins->seams().Presentation().ShowToast(
            framework::LocalizedUtil::t("ProgressNotSaved"));
    }
}

void GameApp::Step(float dt) {
    if (_quit) return;
    _engine->Step(dt);
}

// Resuming undoes the two notices in reverse order: focus goes first and comes back last.
// Preferences are saved on pausing, so they are on disk if the process ends before it resumes.
void GameApp::Pause(bool paused) {
    if (_quit) return;
    if (paused) {
        _engine->NotifyFocus(false);
        _engine->NotifyPause(true);
        engine::PlayerPrefs::Save();
    } else {
        _engine->NotifyPause(false);
        _engine->NotifyFocus(true);
    }
}

// One key stroke is passed on twice: as a press to the framework, then as a release to the client.
void GameApp::BackKey() {
    framework::BackKey::Press();
    client::NativeBackPress::BackKeyReleased();
}

void GameApp::Quit() {
    // The driver, the host's quit operation and the destructor can all end up here, so repeated
    // calls do nothing. The flag is set before the engine is told, which also stops a nested call.
    if (_quit || !_engine) return;
    _quit = true;
    _engine->Quit();
    // Saved after the engine has quit, so values written during its shutdown are included.
    engine::PlayerPrefs::Save();
}

void GameApp::Render(engine::IRenderer& renderer) {
    engine::SceneRenderer scene;
    scene.Render(renderer);
}

}  // namespace app
