#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/GameRecorder.h"
#include "app/RecordingHost.h"
#include "client/ServiceBases.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/core/Random.h"
#include "framework/audio/AudioPrefs.h"
#include "framework/ui/UIMod.h"

namespace engine {
class Engine;
class FontLibrary;
class IAudioBackend;
class IRenderer;
}  // namespace engine

namespace host {
class DesktopHost;
}

namespace app {

// The menu module's UI stack: lives on the menu module's object, kept across scene loads.
class MenuStack final : public framework::UIMod<MenuStack> {};

// How one run of the game is set up.
struct GameSettings {
    // The data directory (the preference store database lives here); must exist.
    std::filesystem::path dataDir;
    // The packaged assets folder; empty: the resource loader's default (the source tree).
    std::filesystem::path assets;
    // A language name to start in; stored as the language choice before the first scene starts.
    std::optional<std::string> lang;
    uint32_t seed = engine::Random::DEFAULT_SEED;
    // Headless runs keep the host from starting outside programs (notifications, browser).
    bool headless = true;
    // Keeps what the automation driver's dump reports (toasts, analytics, host calls, sounds),
    // bounded until taken; without it (the window program) nothing of that is recorded.
    bool recordForDump = false;
    // The web services' base addresses (none: a build without a back end); installed at start.
    client::ServiceBases services;
    // The screen (window) size in pixels at start; any shape, portrait 1080x1920 by default.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // The scene the start-up opens instead of the hangar screen: "" for the hangar, "Game" for the
    // arcade shooter (loaded as the game's own code would, through ModGame::StartGame).
    std::string scene;
};

// One run of the game in this process: the process state reset, the preference store opened on the
// data directory, the engine with its end-of-frame store commit, fonts, templates and behaviours,
// the desktop host behind a recorder, and the first scene "Splash" (the first-scene controller and
// the menu module, whose stack opens "UI/BaseUI"). The window program and the automation driver run
// the same GameApp; only the frame source and the renderer differ. One GameApp at a time.
class GameApp {
public:
    static constexpr const char* FIRST_SCENE = "Splash";
    static constexpr const char* FIRST_SCREEN = "UI/BaseUI";
    static constexpr int DESIGN_WIDTH = 1080;
    static constexpr int DESIGN_HEIGHT = 1920;
    // Seconds of play between two backups of the store (one is also made at each start).
    static constexpr double BACKUP_INTERVAL = 3600.0;

    // audio: the sound output (null: a recording null backend).
    explicit GameApp(GameSettings settings, std::unique_ptr<engine::IAudioBackend> audio = nullptr);
    // Quits (saving) when still running, then tears everything down and resets the process state.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Opens the store, backs it up, and loads the first scene (its start-up runs in the first
    // frames). False with a one-line reason when the store cannot be written; the game then runs
    // memory-only on what could be read, and a toast tells the player once the hangar is up. A
    // damaged store restored from a backup is told by a toast too.
    bool Start(std::string& error);
    // One frame of dt unscaled seconds. Every frame's end commits the store, and after each
    // BACKUP_INTERVAL of unscaled frame time it is backed up.
    void Step(float dt);
    // Delivers quit (the hangar saves), commits and syncs the store. Idempotent.
    void Quit();
    bool quit() const { return _quit; }

    // Application pause and resume as the platform reports them: focus goes first on pause and
    // comes back last on resume.
    void Pause(bool paused);
    // The platform's back key (Escape).
    void BackKey();

    // Draws the current frame into renderer (the scene renderer through the main camera).
    void Render(engine::IRenderer& renderer);
    // The screen size in pixels that canvases, the camera and pointer input use; a window resize
    // sets it (sizes below 1 pixel are taken as 1).
    void SetScreenSize(int width, int height);
    int ScreenWidth() const;
    int ScreenHeight() const;

    engine::Engine& Engine() { return *_engine; }
    engine::FontLibrary& Fonts() { return *_fonts; }
    engine::IAudioBackend& Audio() { return *_audio; }
    host::DesktopHost& Host() { return *_desktop; }
    // The host in front of the desktop host; it keeps calls only with recordForDump.
    RecordingHost& HostRecorder() { return *_recorder; }
    // The seam recorder; null without recordForDump.
    GameRecorder* Recorder() { return _events.get(); }
    const GameSettings& Settings() const { return _settings; }
    // The menu module's stack, or null before the first scene woke.
    static framework::UIModBase* Menu() { return framework::UIModBase::Main(); }

    // Every process-wide holder of every layer back to its start state: one call to the resets the
    // holders registered where they are defined (engine::ProcessState). Canvases, templates, fonts,
    // textures and atlases live on the engine and went with it; the next GameApp registers its
    // behaviours again.
    static void ResetProcessState();

private:
    // The music and sound switches live in the game's protected store.
    class ProtectedAudioStore final : public framework::AudioPrefs::IStore {
    public:
        bool HasKey(std::string_view key) override;
        std::int32_t GetInt(std::string_view key, std::int32_t def) override;
        bool GetBool(std::string_view key, bool def) override;
        void SetBool(std::string_view key, bool value) override;
    };
    void RegisterScenes();
    // Once the hangar is up, a toast whenever the store stops saving (memory-only or commits failing),
    // and once when the start restored a backup of a damaged store.
    void NoticeStore();
    GameSettings _settings;
    std::unique_ptr<engine::FontLibrary> _fonts;
    std::unique_ptr<engine::IAudioBackend> _audio;
    std::shared_ptr<host::DesktopHost> _desktop;
    std::shared_ptr<RecordingHost> _recorder;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<GameRecorder> _events;
    ProtectedAudioStore _audioStore;
    int _langHandler = 0;
    bool _started = false;
    bool _quit = false;
    bool _toldNotSaving = false;
    bool _toldRestored = true;
    // Unscaled seconds played since the last backup.
    double _sinceBackup = 0.0;
};

}  // namespace app
