#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "engine/core/Vector2.h"
#include "framework/json/JToken.h"

namespace app {

// The automation driver: runs the game headless and executes one JSON command per line, answering
// each with one JSON line (docs/automation.md). Game time moves only through commands; the wall
// clock is manual (it starts at DEFAULT_NOW, UTC, and moves with game frames and "clock").
class Driver {
public:
    // Version of the command protocol; raised only for changes that break existing scripts.
    static constexpr int PROTOCOL = 1;
    // The manual wall clock a run starts at: 2023-11-14 22:13:20 UTC.
    static constexpr int64_t DEFAULT_NOW = 1700000000;
    // Frames one command may run: about 4.6 game hours at 60 frames per second, and about 3 s of work
    // for a busy hangar (12 planes flying) in a release build, so a command answers well inside 10 s.
    static constexpr int64_t MAX_FRAMES = 1'000'000;
    // Longest text one "type" command enters.
    static constexpr size_t MAX_TYPED_BYTES = 4096;
    // Frames the start-up may take before the driver gives up waiting for the hangar.
    static constexpr int STARTUP_FRAMES = 600;

    explicit Driver(GameSettings settings);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Starts the game and runs frames until the first interactive frame (the hangar started).
    // The ready object describes the start: protocol, version, frames run, whether it is interactive.
    framework::JObjectPtr Boot();
    // Runs one command object; the result always holds "ok" (and "error" when false).
    framework::JObjectPtr Execute(const framework::JToken& command);
    // One input line to its result line; "" for blank lines and lines starting with '#'.
    std::string ExecuteLine(std::string_view line);
    // As ExecuteLine, as an object; null for blank and comment lines.
    framework::JObjectPtr ExecuteLineResult(std::string_view line);
    // Reads commands until "quit" or the end of input, printing the ready line and every result.
    // Returns the exit code: 0 when every command succeeded, 1 when any failed or start-up failed.
    int Run(std::istream& in, std::ostream& out);

    // True once "quit" ran.
    bool Finished() const { return _finished; }
    // The running game (null after quit).
    GameApp* App() { return _app.get(); }
    // Runs n frames at fps, moving the manual wall clock with them.
    void RunFrames(int64_t n, int fps);
    // True once the hangar screen has started (the buy button takes taps), or, started with the
    // scene "Game", once the shooter's scene is up.
    bool Interactive() const;

private:
    using Result = framework::JObjectPtr;
    Result Fail(const std::string& cmd, const std::string& error);
    bool StartGame(std::string& error);
    void StopGame();
    // A pointer target to a screen point: {"world":[x,y]}, {"screen":[x,y]}, {"place":i}, a
    // place number, "runway" or "sell".
    // An error when the point is not finite (a world point far outside the camera's reach).
    std::optional<engine::Vector2> Target(const framework::JTokenPtr& target, std::string& error);
    std::optional<engine::Vector2> TargetPoint(const framework::JTokenPtr& target, std::string& error);
    Result Advance(const framework::JToken& c);
    Result Clock(const framework::JToken& c);
    Result Tap(const framework::JToken& c);
    Result Pointer(const std::string& cmd, const framework::JToken& c);
    Result Drag(const framework::JToken& c);
    // Enters text into the focused input field ("submit": true ends editing after it).
    Result TypeText(const framework::JToken& c);
    // An editing key for the focused input field.
    Result EditKeyCommand(const framework::JToken& c);
    Result Screenshot(const framework::JToken& c);
    Result Restart(const framework::JToken& c);
    Result HostAction(const framework::JToken& c);
    Result Network(const framework::JToken& c);

    GameSettings _settings;
    std::unique_ptr<GameApp> _app;
    double _wallCarryMs = 0.0;
    int _fps = 60;
    bool _finished = false;
    // Set by the network command; survives restarts.
    bool _networkOff = false;
};

}  // namespace app
