// hangar-merge: the game in a window, or headless as the automation driver (--headless).
#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <tuple>

#include "app/AssetsDir.h"
#include "app/DataDir.h"
#include "app/DesktopFrameSource.h"
#include "app/Driver.h"
#include "app/FileLog.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/ProgressFile.h"
#include "app/ServiceSettings.h"
#include "app/Simulator.h"
#include "app/WindowSettings.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "framework/json/JToken.h"

namespace {

int RunHeadless(const app::Options& options, app::GameSettings settings) {
    app::Driver driver(std::move(settings));
    std::string script = options.script.value_or("-");
    if (script == "-") return driver.Run(std::cin, std::cout);
    std::ifstream in(script, std::ios::binary);
    if (!in) {
        std::cerr << "hangar-merge: cannot read the script " << script << "\n";
        return app::EXIT_FAILURE_RUN;
    }
    return driver.Run(in, std::cout);
}

// Without a Wayland session SDL would still try one and libwayland would print its own complaint;
// the X11 driver alone then decides whether a display exists. A chosen driver is left alone.
void PreferX11WithoutWayland() {
    auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return v == nullptr || *v == '\0';
    };
    if (unset("SDL_VIDEODRIVER") && unset("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

int RunWindow(app::GameSettings settings) {
    PreferX11WithoutWayland();
    engine::DisplayStatus display = engine::ProbeDisplay();
    if (!display.available) {
        std::cerr << engine::NoDisplayMessage(display) << "\n";
        SDL_Quit();
        return app::EXIT_USAGE;
    }
    std::unique_ptr<engine::IAudioBackend> audio = engine::MixerAudioBackend::Open();
    int code = app::EXIT_OK;
    {
        const std::filesystem::path dataDir = settings.dataDir;
        std::optional<engine::WindowPlacement> placement = app::WindowSettings::Load(dataDir);
        app::GameApp game(std::move(settings), std::move(audio));
        // A shape asked for on the command line wins over the size kept from the last run.
        const bool shapeAsked = game.Settings().screenWidth > 0 && game.Settings().screenHeight > 0 &&
                                !(game.Settings().screenWidth == engine::DESIGN_WIDTH &&
                                  game.Settings().screenHeight == engine::DESIGN_HEIGHT);
        std::unique_ptr<engine::Window> window = engine::Window::Open(
            "Hangar Merge", &game.Fonts(), placement && !shapeAsked ? &*placement : nullptr,
            game.Settings().screenWidth, game.Settings().screenHeight);
        if (!window) {
            std::cerr << "hangar-merge: the window cannot be opened (see the log); try --headless\n";
            code = app::EXIT_FAILURE_RUN;
        } else {
            // The screens fit themselves to the window's shape (edge bars where it is too wide or tall).
            window->SetFrameFollowsWindow(true);
            std::string error;
            if (!game.Start(error)) engine::Log::Warning(error);
            app::DesktopFrameSource frames(game, *window);
            game.Engine().Run(frames);
            game.Quit();
            if (!app::WindowSettings::Save(dataDir, window->Placement()))
                engine::Log::Warning("the window's placement cannot be saved in " + dataDir.string());
        }
    }
    SDL_Quit();
    return code;
}

// A second program on a locked data directory: one line on standard error, and the driver's failed
// ready line on standard output (headless) or a message box (window).
int RefuseSecondInstance(const app::GameSettings& settings, const std::string& message) {
    std::cerr << "hangar-merge: " << message << "\n";
    if (settings.headless) {
        auto ready = std::make_shared<framework::JObject>();
        ready->Add("ok", false);
        ready->Add("event", "ready");
        ready->Add("protocol", app::Driver::PROTOCOL);
        ready->Add("version", HM_VERSION);
        ready->Add("dataDir", settings.dataDir.string());
        ready->Add("error", message);
        std::cout << ready->ToString() << "\n" << std::flush;
    } else {
        PreferX11WithoutWayland();
        // The box shows the line as a sentence.
        std::string sentence = message + ".";
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hangar Merge", sentence.c_str(), nullptr);
        SDL_Quit();
    }
    return app::EXIT_FAILURE_RUN;
}

// --simulate: a fresh game in a temporary data directory (the player's data is never touched), the
// CSV written under a temporary name and renamed when the run is complete.
int RunSimulation(const app::Options& options, const std::filesystem::path& assets) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    app::Simulator::Settings sim;
    sim.hours = *options.simulateHours;
    sim.strategy = app::Simulator::ParseStrategy(options.strategy.value_or("greedy")).value();
    sim.seed = options.seed.value_or(engine::Random::DEFAULT_SEED);
    sim.assets = assets;
    const std::filesystem::path csv = *options.csv;
    std::filesystem::path tmp = csv;
    tmp += ".tmp";
    std::string error;
    bool ok = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::cerr << "hangar-merge: cannot write " << tmp.string() << "\n";
            return app::EXIT_FAILURE_RUN;
        }
        ok = app::Simulator::Run(sim, out, error);
        out.flush();
        if (ok && !out) {
            ok = false;
            error = "cannot write " + tmp.string();
        }
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, csv, ec);
    if (ok && ec) {
        ok = false;
        error = "cannot write " + csv.string() + ": " + ec.message();
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        std::cerr << "hangar-merge: simulation failed: " << error << "\n";
        return app::EXIT_FAILURE_RUN;
    }
    return app::EXIT_OK;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options = app::Options::Parse(argc, argv);
    if (!options.error.empty()) {
        std::cerr << "hangar-merge: " << options.error << "\n";
        return app::EXIT_USAGE;
    }
    if (options.help) {
        std::cout << app::Options::Usage();
        return app::EXIT_OK;
    }
    if (options.version) {
        std::cout << app::Options::VersionLine() << "\n";
        return app::EXIT_OK;
    }
    // Export and import read and write the store only; everything else plays.
    std::optional<std::filesystem::path> assets;
    if (!options.exportFile && !options.importFile) {
        std::string error;
        assets = app::AssetsDir::Find(options.assets, app::AssetsDir::ProgramDir(), error);
        if (!assets) {
            std::cerr << "hangar-merge: " << error << "\n";
            return app::EXIT_FAILURE_RUN;
        }
    }
    if (options.simulateHours) return RunSimulation(options, *assets);
    app::GameSettings settings;
    if (assets) settings.assets = *assets;
    settings.dataDir = app::DataDir::Resolve(options.dataDir);
    std::string error;
    if (!app::DataDir::Ensure(settings.dataDir, error)) {
        std::cerr << "hangar-merge: " << error << "\n";
        return app::EXIT_FAILURE_RUN;
    }
    settings.lang = options.lang;
    if (options.seed) settings.seed = *options.seed;
    settings.headless = options.headless;
    if (options.window) std::tie(settings.screenWidth, settings.screenHeight) = *options.window;
    if (options.scene && *options.scene == "Game") settings.scene = *options.scene;

    // One program per data directory; only the holder touches its files (the log included).
    app::DataDirLock lock;
    std::string lockProblem;
    app::DataDirLock::Result locked = lock.Acquire(settings.dataDir, lockProblem);
    if (locked == app::DataDirLock::Result::HeldElsewhere) return RefuseSecondInstance(settings, lockProblem);

    // Every line goes to the log file; the terminal sees warnings and errors only (in headless
    // runs standard output carries the protocol and stays clean).
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    app::FileLog log;
    log.Open(settings.dataDir);
    engine::Log::Info("hangar-merge " HM_VERSION " starting; data in " + settings.dataDir.string());
    if (locked == app::DataDirLock::Result::Unavailable)
        engine::Log::Warning(lockProblem + "; running unguarded");
    if (options.exportFile || options.importFile) {
        std::string message;
        const bool ok = options.exportFile
                            ? app::ProgressFile::Export(settings.dataDir, *options.exportFile, message)
                            : app::ProgressFile::Import(settings.dataDir, *options.importFile, message);
        (ok ? std::cout : std::cerr) << "hangar-merge: " << message << "\n";
        engine::Log::Info(message);
        return ok ? app::EXIT_OK : app::EXIT_FAILURE_RUN;
    }
    settings.services = app::ServiceSettings(settings.dataDir, options.backend);
    if (options.tvMode) settings.services.tvMode = true;
    return options.headless ? RunHeadless(options, std::move(settings)) : RunWindow(std::move(settings));
}
