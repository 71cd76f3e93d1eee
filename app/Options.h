#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The command line of hangar-merge.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    // --data-dir DIR: where the preference store and the log live (default: the XDG data dir).
    std::optional<std::string> dataDir;
    // --lang NAME: the language to start in (zh, zht, en, fr, vi), kept as the language choice.
    std::optional<std::string> lang;
    // --seed N: the seed of the shared random generator (default: a fixed seed).
    std::optional<uint32_t> seed;
    // --script FILE|-: the automation script read by --headless ("-" = standard input).
    std::optional<std::string> script;
    // --backend URL: the http/https base address of every web service (normalised), replacing the
    // addresses of the settings file.
    std::optional<std::string> backend;
    // --tv-mode: run in TV mode (as the settings file's "tvMode": true does).
    bool tvMode = false;
    // --assets DIR: the packaged assets folder (default: found beside the program, under its install
    // prefix, or in the source tree it was built from).
    std::optional<std::string> assets;
    // --export FILE: write the whole progress of the data directory to FILE as JSON and exit.
    std::optional<std::string> exportFile;
    // --import FILE: replace the progress of the data directory by FILE's after checking it, and exit.
    std::optional<std::string> importFile;
    // --simulate HOURS: play that many game hours headless with a bot and exit (needs --csv).
    std::optional<double> simulateHours;
    // --strategy NAME: the bot of --simulate (greedy, idle, casual; default greedy).
    std::optional<std::string> strategy;
    // --csv FILE: where --simulate writes one row per game minute.
    std::optional<std::string> csv;
    // --window WxH: the window's (headless: the screen's) size in pixels, any shape; portrait
    // 1080x1920 by default. Each side 64 to 8192.
    std::optional<std::pair<int, int>> window;
    // --scene NAME: start in a scene other than the hangar ("Game": the arcade shooter).
    std::optional<std::string> scene;
    // Empty when the command line is valid; otherwise one line saying what is wrong.
    std::string error;

    // Reads the arguments after the program name. Unknown options, missing values and bad values
    // give an error; a later repeat of an option replaces the earlier one.
    static Options Parse(const std::vector<std::string>& args);
    static Options Parse(int argc, char** argv);
    // The --help text.
    static std::string Usage();
    // The --version line.
    static std::string VersionLine();
};

// The longest --simulate run, in game hours (a year).
constexpr double MAX_SIMULATED_HOURS = 24.0 * 366;

// Exit codes of the program.
constexpr int EXIT_OK = 0;
// Something failed at run time (a data directory that cannot be made, a script that cannot be read).
constexpr int EXIT_FAILURE_RUN = 1;
// No display for a window, or a command line that is not valid.
constexpr int EXIT_USAGE = 2;

}  // namespace app
