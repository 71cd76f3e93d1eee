#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/localization/Localization.h"
#include "tests/support/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::ResourceLoader;
using framework::LanguageEnum;
using framework::Localization;
using framework::ParseLanguage;
namespace fs = std::filesystem;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceLoader::Reset();
        Localization::Reset();
        ResourceLoader::SetPackagedRoot((tmp.Path() / "assets").string());
        // Reads device at call time, so a test can change it between cases without installing the
        // source again. It captures this and must not be called once the fixture is gone.
        Localization::SetSystemLanguageSource([this] { return device; });
    }
    void TearDown() override {
        ResourceLoader::Reset();
        Localization::Reset();
    }
    // The old file is removed first, so a case without a packaged file is not answered by the one
    // before it. Removing a file that does not exist is no error.
    void PackageLanguageFile(const std::optional<std::string>& text) {
        fs::path file = tmp.Path() / "assets" / "StreamingAssets" / "language.txt";
        fs::remove(file);
        if (!text) return;
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends exactly as the case gives them. The temporary stream closes
        // at the end of the statement, so the text is on disk before it is read.
        std::ofstream(file, std::ios::binary) << *text;
    }

    testsupport::TempDir tmp;
    std::string device = "English";
};

TEST(LanguageEnum, ParsingNamesAndNumbers) {
    struct Case {
        const char* text;
        bool ignoreCase;
        std::optional<LanguageEnum> lang;
    };
    const Case cases[] = {
        {"zh", false, LanguageEnum::zh},     {" zht\r\n", false, LanguageEnum::zht},
        {"1001", false, LanguageEnum::zht},  {"3000", false, LanguageEnum::fr},
        {"0", false, LanguageEnum::unkonwn}, {"unkonwn", false, LanguageEnum::unkonwn},
        {"EN", false, std::nullopt},         {"EN", true, LanguageEnum::en},
        {"Vi", true, LanguageEnum::vi},      {"5", false, std::nullopt},
        {"unknown", true, std::nullopt},     {"", false, std::nullopt},
        {"en fr", false, std::nullopt},      {"2000x", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLanguage(c.text, c.ignoreCase), c.lang) << '"' << c.text << '"';
    }
}

TEST_F(LocalizationTest, SettingTheLanguageLogsStoresAndNotifies) {
    std::vector<std::pair<LanguageEnum, LanguageEnum>> seen;
    int id = Localization::AddLanguageChanged([&](LanguageEnum o, LanguageEnum n) {
        seen.emplace_back(o, n);
        EXPECT_EQ(Localization::Language(), n);
    });
    EXPECT_EQ(Localization::CurrentPath(), "");
    LogCapture log;
    Localization::Init(LanguageEnum::fr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "设置语言:fr"));
    EXPECT_EQ(Localization::CurrentPath(), "fr/");
    EXPECT_EQ(Localization::ConvertAssetPath("UI/AlphaBG"), "fr/UI/AlphaBG");
    Localization::SetLanguage(LanguageEnum::zh);
    Localization::RemoveLanguageChanged(id);
    Localization::SetLanguage(LanguageEnum::unkonwn);
    EXPECT_EQ(Localization::ConvertAssetPath("UI/AlphaBG"), "UI/AlphaBG");
    using P = std::pair<LanguageEnum, LanguageEnum>;
    EXPECT_EQ(seen, (std::vector<P>{{LanguageEnum::unkonwn, LanguageEnum::fr},
                                    {LanguageEnum::fr, LanguageEnum::zh}}));
    EXPECT_EQ(Localization::LanguagePath().at(LanguageEnum::zht), "zht/");
}

// The stored choice comes first, then the packaged file, then the device. A stored name ignores
// case, so "FR" gives fr, and an unusable one such as "klingon" or "unkonwn" falls through. The
// packaged file is case-sensitive: "ZH" is passed over and the device decides.
TEST_F(LocalizationTest, LaunchLanguageChoice) {
    struct Case {
        std::optional<std::string> stored;
        std::optional<std::string> packageFile;
        std::string device;
        LanguageEnum expected;
    };
    // French and Vietnamese are kept only when stored. From the device they become en, and the
    // packaged " 3000 ", which parses to fr, also ends as en.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "ChineseTraditional", LanguageEnum::zht},
        {std::nullopt, std::nullopt, "French", LanguageEnum::en},
        {std::nullopt, std::nullopt, "Vietnamese", LanguageEnum::en},
        {std::nullopt, std::nullopt, "Chinese", LanguageEnum::zh},
        {std::nullopt, std::nullopt, "ChineseSimplified", LanguageEnum::zh},
        {std::nullopt, std::nullopt, "German", LanguageEnum::en},
        {std::string("FR"), std::nullopt, "Chinese", LanguageEnum::fr},
        {std::string("vi"), std::nullopt, "English", LanguageEnum::vi},
        {std::string("Zht"), std::nullopt, "English", LanguageEnum::zht},
        {std::string("unkonwn"), std::nullopt, "Chinese", LanguageEnum::zh},
        {std::string("klingon"), std::nullopt, "ChineseTraditional", LanguageEnum::zht},
        {std::nullopt, std::string("zht\n"), "French", LanguageEnum::zht},
        {std::nullopt, std::string(" 3000 "), "Chinese", LanguageEnum::en},
        {std::nullopt, std::string("ZH"), "ChineseTraditional", LanguageEnum::zht},
        {std::string("en"), std::string("zh"), "Chinese", LanguageEnum::en},
    };
    for (const Case& c : cases) {
        // Both inputs outlast an iteration, so every row sets them again.
        device = c.device;
        PackageLanguageFile(c.packageFile);
        EXPECT_EQ(Localization::ChooseLaunchLanguage(c.stored), c.expected)
            << c.stored.value_or("<none>") << " / " << c.packageFile.value_or("<none>") << " / " << c.device;
    }
}

TEST_F(LocalizationTest, SystemLanguageLogLines) {
    device = "French";
    PackageLanguageFile(std::string("zht"));
    {
        LogCapture log;
        EXPECT_EQ(Localization::SystemLang(), LanguageEnum::zht);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "使用StreamingAsset中的语言:zht => zht"));
    }
    PackageLanguageFile(std::nullopt);
    LogCapture log;
    // SystemLang itself reports fr here; the step from French to en belongs to
    // ChooseLaunchLanguage.
    EXPECT_EQ(Localization::SystemLang(), LanguageEnum::fr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "没有找到StreamingAsset中的语言,使用系统语言:French => fr"));
}

TEST(SystemLanguageFromLocale, PosixLocales) {
    struct Case {
        const char* locale;
        const char* name;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"en_US.UTF-8", "English"},
        {"fr_CA", "French"},
        {"vi_VN.utf8", "Vietnamese"},
        {"de_DE.UTF-8", "Unknown"},
        {"C", "Unknown"},
        {"", "Unknown"},
        {"eng", "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::SystemLanguageFromLocale(c.locale), c.name) << c.locale;
    }
}

}  // namespace
