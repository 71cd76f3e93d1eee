#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

using app::Options;

// One argument list and the full set of values it must produce. An empty optional means the option
// was not given, which keeps a seed of 0 distinct from no seed.
struct ParseCase {
    std::vector<std::string> args;
    bool help, version, headless;
    std::optional<std::string> dataDir, lang, script;
    std::optional<uint32_t> seed;
};

class OptionsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(OptionsParse, ReadsEveryOption) {
    const ParseCase& c = GetParam();
    Options o = Options::Parse(c.args);
    // A fatal assertion, because the field values say nothing useful once parsing was refused.
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.help, c.help);
    EXPECT_EQ(o.version, c.version);
    EXPECT_EQ(o.headless, c.headless);
    EXPECT_EQ(o.dataDir, c.dataDir);
    EXPECT_EQ(o.lang, c.lang);
    EXPECT_EQ(o.script, c.script);
    EXPECT_EQ(o.seed, c.seed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsParse,
    ::testing::Values(
        ParseCase{{}, false, false, false, {}, {}, {}, {}},
        ParseCase{{"--help"}, true, false, false, {}, {}, {}, {}},
        ParseCase{{"-h"}, true, false, false, {}, {}, {}, {}},
        ParseCase{{"--version"}, false, true, false, {}, {}, {}, {}},
        ParseCase{{"--data-dir", "/tmp/x"}, false, false, false, "/tmp/x", {}, {}, {}},
        ParseCase{{"--data-dir=rel/dir"}, false, false, false, "rel/dir", {}, {}, {}},
        // Language names are normalised to the folder name, any letter case in.
        ParseCase{{"--lang", "ZHT"}, false, false, false, {}, "zht", {}, {}},
        ParseCase{{"--lang=fr"}, false, false, false, {}, "fr", {}, {}},
        ParseCase{{"--seed", "0"}, false, false, false, {}, {}, {}, 0u},
        ParseCase{{"--seed=4294967295"}, false, false, false, {}, {}, {}, 4294967295u},
        ParseCase{{"--headless"}, false, false, true, {}, {}, {}, {}},
        ParseCase{{"--headless", "--script", "-"}, false, false, true, {}, {}, "-", {}},
        ParseCase{
            {"--script", "a.jsonl", "--headless", "--seed", "9"}, false, false, true, {}, {}, "a.jsonl", 9u},
        // A later repeat replaces the earlier value.
        ParseCase{{"--seed", "1", "--seed", "2"}, false, false, false, {}, {}, {}, 2u}));

// mentions is a fragment that must occur somewhere in the error, so a row may pin the whole
// wording or only the option's name.
struct ErrorCase {
    std::vector<std::string> args;
    std::string mentions;
};

class OptionsErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OptionsErrors, NameWhatIsWrong) {
    Options o = Options::Parse(GetParam().args);
    EXPECT_NE(o.error.find(GetParam().mentions), std::string::npos) << o.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsErrors,
    ::testing::Values(
        ErrorCase{{"--frobnicate"}, "unknown option --frobnicate"},
        ErrorCase{{"game.sav"}, "unknown option game.sav"},
        ErrorCase{{"--data-dir"}, "--data-dir needs a value"},
        ErrorCase{{"--data-dir="}, "--data-dir needs a directory"},
        ErrorCase{{"--lang", "de"}, "unknown language \"de\""},
        ErrorCase{{"--lang", "unkonwn"}, "unknown language"}, ErrorCase{{"--seed", "-1"}, "--seed"},
        ErrorCase{{"--seed", "4294967296"}, "--seed"}, ErrorCase{{"--seed", "12abc"}, "--seed"},
        ErrorCase{{"--seed="}, "--seed"}, ErrorCase{{"--help=yes"}, "--help takes no value"},
        ErrorCase{{"--script", "a.jsonl"}, "--script needs --headless"},
        ErrorCase{{"--headless", "--script"}, "--script needs a value"},
        ErrorCase{{"--backend"}, "--backend needs a value"},
        ErrorCase{{"--backend", "ftp://h"}, "http or https"}, ErrorCase{{"--backend=http://h?x=1"}, "query"},
        ErrorCase{{"--backend", "http://h/\nx"}, "\"http://h/?x\" is not"},
        ErrorCase{{"--export"}, "--export needs a value"}, ErrorCase{{"--import="}, "--import needs a file"},
        ErrorCase{{"--assets="}, "--assets needs a directory"},
        ErrorCase{{"--export", "a", "--import", "b"}, "cannot be combined"},
        ErrorCase{{"--headless", "--simulate", "1", "--csv", "a"}, "cannot be combined"},
        ErrorCase{{"--simulate", "2"}, "--simulate needs --csv"},
        ErrorCase{{"--simulate", "0", "--csv", "a"}, "above 0"},
        ErrorCase{{"--simulate", "nan", "--csv", "a"}, "above 0"},
        ErrorCase{{"--simulate", "9000", "--csv", "a"}, "up to 8784"},
        ErrorCase{{"--simulate", "2h", "--csv", "a"}, "\"2h\" is not a number"},
        ErrorCase{{"--csv", "a"}, "--csv needs --simulate"},
        ErrorCase{{"--strategy", "greedy"}, "--strategy needs --simulate"},
        ErrorCase{{"--simulate", "1", "--csv", "a", "--strategy", "lazy"}, "unknown strategy \"lazy\""},
        ErrorCase{{"--window", "1920"}, "--window: \"1920\" is not WIDTHxHEIGHT"},
        ErrorCase{{"--window", "1920x"}, "--window"}, ErrorCase{{"--window", "x1080"}, "--window"},
        ErrorCase{{"--window", "63x1080"}, "--window"}, ErrorCase{{"--window", "1920x8193"}, "--window"},
        ErrorCase{{"--window", "19 20x1080"}, "--window"}, ErrorCase{{"--window=-5x100"}, "--window"},
        ErrorCase{{"--scene", "Splash"}, "unknown scene \"Splash\""},
        ErrorCase{{"--scene"}, "--scene needs a value"}));

TEST(OptionsModes, ReadTheFilesOfExportImportSimulateAndAssets) {
    Options o = Options::Parse({"--simulate=1.5", "--strategy", "idle", "--csv", "out.csv", "--seed", "3",
                                "--assets", "/opt/hm/assets"});
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.simulateHours.value_or(0), 1.5);
    EXPECT_EQ(o.strategy.value_or(""), "idle");
    EXPECT_EQ(o.csv.value_or(""), "out.csv");
    EXPECT_EQ(o.assets.value_or(""), "/opt/hm/assets");
    EXPECT_EQ(Options::Parse({"--export", "p.json"}).exportFile.value_or(""), "p.json");
    EXPECT_EQ(Options::Parse({"--import=p.json", "--data-dir", "d"}).importFile.value_or(""), "p.json");
}

TEST(OptionsBackend, KeepsTheNormalisedBaseAndTheLastRepeat) {
    EXPECT_FALSE(Options::Parse(std::vector<std::string>{}).backend.has_value());
    EXPECT_EQ(Options::Parse({"--backend", "HTTP://Host:8080/"}).backend.value_or(""), "http://host:8080");
    EXPECT_EQ(Options::Parse({"--backend=http://a", "--backend", "https://b/x"}).backend.value_or(""),
              "https://b/x");
}

TEST(OptionsTVMode, IsASwitchWithoutAValue) {
    EXPECT_FALSE(Options::Parse(std::vector<std::string>{}).tvMode);
    EXPECT_TRUE(Options::Parse({"--tv-mode"}).tvMode);
    EXPECT_NE(Options::Parse({"--tv-mode=yes"}).error.find("--tv-mode takes no value"), std::string::npos);
}

TEST(OptionsWindowAndScene, KeepTheShapeAndTheScene) {
    const struct {
        std::vector<std::string> args;
        int w, h;
    } shapes[] = {{{"--window", "1920x1080"}, 1920, 1080},
                  {{"--window=1440x1440"}, 1440, 1440},
                  {{"--window", "64x8192"}, 64, 8192},
                  {{"--window", "100x100", "--window", "200x300"}, 200, 300}};
    for (const auto& c : shapes) {
        Options o = Options::Parse(c.args);
        ASSERT_TRUE(o.error.empty()) << o.error;
        ASSERT_TRUE(o.window.has_value());
        EXPECT_EQ(o.window->first, c.w);
        EXPECT_EQ(o.window->second, c.h);
    }
    EXPECT_FALSE(Options::Parse({}).window.has_value());
    EXPECT_EQ(Options::Parse({"--scene", "Game"}).scene.value_or(""), "Game");
    EXPECT_EQ(Options::Parse({"--scene=Home"}).scene.value_or(""), "Home");
}

TEST(OptionsText, UsageNamesEveryOptionAndTheDataDirRule) {
    std::string usage = Options::Usage();
    for (const char* opt : {"--help", "--version", "--data-dir", "--lang", "--seed", "--headless", "--script",
                            "--backend", "--assets", "--export", "--import", "--simulate", "--strategy",
                            "--csv", "--window", "--scene", "--tv-mode"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
    EXPECT_NE(usage.find("$XDG_DATA_HOME/hangar-merge"), std::string::npos);
    EXPECT_EQ(Options::VersionLine().rfind("hangar-merge ", 0), 0u);
}

}  // namespace
