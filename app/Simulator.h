#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace app {

// The balance simulator: plays a fresh game headless through the automation driver's commands (tap,
// press, release, drag, advance, dump) with a bot, so it runs the game's own rules and nothing else,
// and writes one CSV row per game minute. The same settings give byte-identical output.
class Simulator {
public:
    // How often the bot looks at the game and plays: greedy every few seconds, casual every ten
    // minutes, idle once an hour. A look closes a dialog, opens boxes, merges every pair of equal
    // planes, sends every plane it can to the runway and buys while a purchase goes through.
    enum class Strategy { Greedy, Idle, Casual };
    // Frames per game second. The game keeps its fixed 0.02 s physics step at any frame rate; laps
    // end on frames, so 30 fps runs a day of greedy play twice as fast as 60 fps for 0.1 % fewer coins.
    static constexpr int FPS = 30;
    // The CSV header line.
    static constexpr const char* HEADER =
        "minute,coins,rubies,income_per_s,highest_level,player_level,places,purchases,merges";

    struct Settings {
        double hours = 1.0;
        Strategy strategy = Strategy::Greedy;
        uint32_t seed = 0;
        // Empty: a fresh temporary data directory, removed afterwards.
        std::filesystem::path dataDir;
        // Empty: the assets the program finds on its own.
        std::filesystem::path assets;
    };

    // "greedy", "idle", "casual"; nothing for another name.
    static std::optional<Strategy> ParseStrategy(const std::string& name);
    // Seconds of game time between two looks of the bot.
    static double LookInterval(Strategy strategy);

    // Plays settings.hours of game time and writes the header and one row per whole game minute to
    // csv. False with a one-line reason when the game does not start or a command fails.
    static bool Run(const Settings& settings, std::ostream& csv, std::string& error);
};

}  // namespace app
