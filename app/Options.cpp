#include "app/Options.h"

#include <charconv>

#include "client/ServiceBases.h"
#include "framework/localization/LanguageEnum.h"

#ifndef HM_VERSION
// Takes effect only when the build does not define HM_VERSION itself.
#define HM_VERSION "0.0.0"
#endif

namespace app {

namespace {

// An argument as it may appear in the one-line error: control characters become '?'.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

}  // namespace

Options Options::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

Options Options::Parse(const std::vector<std::string>& args) {
    Options o;
    auto fail = [&o](std::string text) {
        if (o.error.empty()) o.error = std::move(text);
    };
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.starts_with("--")) {
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            fail("option " + name + " needs a value");
            return std::nullopt;
        };
        auto flag = [&](bool& field) {
            if (inlineValue) fail("option " + name + " takes no value");
            field = true;
        };
        if (name == "--help" || name == "-h") {
            flag(o.help);
        } else if (name == "--version") {
            flag(o.version);
        } else if (name == "--headless") {
            flag(o.headless);
        } else if (name == "--tv-mode") {
            flag(o.tvMode);
        } else if (name == "--data-dir") {
            if (auto v = value()) {
                if (v->empty()) fail("option --data-dir needs a directory");
                o.dataDir = *v;
            }
        } else if (name == "--lang") {
            if (auto v = value()) {
                auto lang = framework::ParseLanguage(*v, true);
                if (!lang || *lang == framework::LanguageEnum::unkonwn)
                    fail("option --lang: unknown language \"" + *v + "\" (zh, zht, en, fr, vi)");
                else
                    o.lang = framework::LanguageName(*lang);
            }
        } else if (name == "--seed") {
            if (auto v = value()) {
                uint32_t seed = 0;
                auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
                if (v->empty() || ec != std::errc() || end != v->data() + v->size())
                    fail("option --seed: \"" + *v + "\" is not a number from 0 to 4294967295");
                else
                    o.seed = seed;
            }
        } else if (name == "--script") {
            if (auto v = value()) {
                if (v->empty()) fail("option --script needs a file or -");
                o.script = *v;
            }
        } else if (name == "--backend") {
            if (auto v = value()) {
                std::string reason;
                if (auto base = client::ServiceBases::ParseBaseUrl(*v, reason))
                    o.backend = *base;
                else
                    fail("option --backend: \"" + Printable(*v) + "\" is not a usable base address (" +
                         reason + ")");
            }
        } else if (name == "--assets" || name == "--export" || name == "--import" || name == "--csv") {
            if (auto v = value()) {
                if (v->empty())
                    fail("option " + name + " needs a " + (name == "--assets" ? "directory" : "file"));
                (name == "--assets"   ? o.assets
                 : name == "--export" ? o.exportFile
                 : name == "--import" ? o.importFile
                                      : o.csv) = *v;
            }
        } else if (name == "--simulate") {
            if (auto v = value()) {
                double hours = 0;
                auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), hours);
                if (v->empty() || ec != std::errc() || end != v->data() + v->size() || !(hours > 0) ||
                    hours > MAX_SIMULATED_HOURS)
                    fail("option --simulate: \"" + Printable(*v) +
                         "\" is not a number of hours above 0 and up to " +
                         std::to_string(int(MAX_SIMULATED_HOURS)));
                else
                    o.simulateHours = hours;
            }
        } else if (name == "--strategy") {
            if (auto v = value()) {
                if (*v != "greedy" && *v != "idle" && *v != "casual")
                    fail("option --strategy: unknown strategy \"" + Printable(*v) +
                         "\" (greedy, idle, casual)");
                else
                    o.strategy = *v;
            }
        } else if (name == "--window") {
            if (auto v = value()) {
                int w = 0, h = 0;
                auto x = v->find('x');
                bool ok = x != std::string::npos;
                if (ok) {
                    auto [e1, c1] = std::from_chars(v->data(), v->data() + x, w);
                    auto [e2, c2] = std::from_chars(v->data() + x + 1, v->data() + v->size(), h);
                    ok = c1 == std::errc() && c2 == std::errc() && e1 == v->data() + x &&
                         e2 == v->data() + v->size() && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
                }
                if (ok)
                    o.window = std::make_pair(w, h);
                else
                    fail("option --window: \"" + Printable(*v) +
                         "\" is not WIDTHxHEIGHT in pixels (each 64 to 8192, e.g. 1920x1080)");
            }
        } else if (name == "--scene") {
            if (auto v = value()) {
                if (*v != "Game" && *v != "Home")
                    fail("option --scene: unknown scene \"" + Printable(*v) + "\" (Home, Game)");
                else
                    o.scene = *v;
            }
        } else {
            fail("unknown option " + args[i] + " (see --help)");
        }
    }
    if (o.error.empty() && o.script && !o.headless) o.error = "option --script needs --headless";
    const int modes = int(o.headless) + int(o.exportFile.has_value()) + int(o.importFile.has_value()) +
                      int(o.simulateHours.has_value());
    if (o.error.empty() && modes > 1)
        o.error = "options --headless, --export, --import and --simulate cannot be combined";
    if (o.error.empty() && o.simulateHours && !o.csv) o.error = "option --simulate needs --csv FILE";
    if (o.error.empty() && !o.simulateHours && (o.csv || o.strategy))
        o.error = std::string("option ") + (o.csv ? "--csv" : "--strategy") + " needs --simulate";
    return o;
}

std::string Options::Usage() {
    return "Usage: hangar-merge [options]\n"
           "Hangar Merge, an idle merge-planes game. Without options it opens the game window.\n"
           "\n"
           "  --help              print this text and exit\n"
           "  --version           print the version and exit\n"
           "  --data-dir DIR      keep progress and the log in DIR\n"
           "                      (default: $XDG_DATA_HOME/hangar-merge, else ~/.local/share/hangar-merge)\n"
           "  --lang LANG         start in LANG (zh, zht, en, fr, vi) and keep it as the language choice\n"
           "  --seed N            seed the random generator with N (0..4294967295)\n"
           "  --backend URL       use URL (http or https) as the base address of every web service\n"
           "                      (default: settings.json in the data directory; none: no back end)\n"
           "  --tv-mode           run in TV mode (house ads, QR codes for web pages); also \"tvMode\": true\n"
           "                      in settings.json\n"
           "  --assets DIR        read the game's assets from DIR\n"
           "                      (default: beside the program, then under its install prefix)\n"
           "  --window WxH        open the window (headless: the screen) at W x H pixels, any shape\n"
           "                      (default: portrait 1080x1920 fitted to the display)\n"
           "  --scene NAME        start in scene NAME: Home (the hangar, default) or Game (the arcade\n"
           "                      shooter)\n"
           "  --headless          run without a window as the automation driver\n"
           "  --script FILE|-     read driver commands from FILE, or standard input for -\n"
           "                      (one JSON object per line; see docs/automation.md)\n"
           "  --export FILE       write the whole progress to FILE (JSON) and exit\n"
           "  --import FILE       check FILE and replace the progress by it, then exit\n"
           "                      (a bad or foreign file changes nothing; the old progress is backed up)\n"
           "  --simulate HOURS    play HOURS of game time headless with a bot on a fresh game and exit\n"
           "  --strategy NAME     the bot of --simulate: greedy (default), idle or casual\n"
           "  --csv FILE          where --simulate writes one row per game minute\n"
           "\n"
           "Exit codes: 0 done, 1 run-time failure, 2 bad command line or no display.\n";
}

std::string Options::VersionLine() {
    return std::string("hangar-merge ") + HM_VERSION;
}

}  // namespace app
