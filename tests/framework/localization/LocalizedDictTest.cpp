#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/localization/LString.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"
#include "tests/support/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::ResourceLoader;
using framework::LanguageEnum;
using framework::Localization;
using framework::LocalizedDict;
using framework::LocalizedUtil;
using framework::LString;
namespace fs = std::filesystem;

namespace {

class LocalizedDictTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceLoader::Reset();
        Localization::Reset();
        LocalizedDict::Reset();
        root = tmp.Path() / "assets";
        ResourceLoader::SetPackagedRoot(root.string());
        // The tables overlap on purpose: Shared is in all three English tables, while Lines and
        // Blank exist only in English, which lets the tests tell replaced, leftover and empty
        // entries apart.
        Table("en", "ZunoText", R"({"GotCoins": "You got {0} coins!", "Shared": "zuno", "Lines": "A$$$B"})");
        Table("en", "UIPrefabText", R"({"Common_Close": "Close", "Shared": "prefab", "Blank": ""})");
        Table("en", "ClientScriptText", R"({"Level": "Level {0} of {1}", "Shared": "script"})");
        Table("zh", "ZunoText", R"({"GotCoins": "获得{0}金币!", "Shared": "zuno"})");
        Table("zh", "UIPrefabText", R"({"Common_Close": "关闭"})");
        Table("zh", "ClientScriptText", R"({"Level": "第{0}级", "Shared": "脚本"})");
    }
    void TearDown() override {
        ResourceLoader::Reset();
        Localization::Reset();
        LocalizedDict::Reset();
    }
    void Table(const std::string& lang, const std::string& name, const std::string& json) {
        fs::path file = root / lang / (name + ".json");
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so a load right after this sees
        // the full text.
        std::ofstream(file, std::ios::binary) << json;
    }
    // The order decides who wins a shared key: ClientScriptText is loaded last, so its value for
    // Shared is the one that stays.
    static void LoadAll() {
        LString::Load_ZunoText();
        LString::Load_UIPrefabText();
        LString::Load_ClientScriptText();
    }

    testsupport::TempDir tmp;
    fs::path root;
};

TEST_F(LocalizedDictTest, LookupRules) {
    Localization::Init(LanguageEnum::en);
    LoadAll();
    LogCapture log;
    EXPECT_EQ(LocalizedUtil::t("GotCoins", 5), "You got 5 coins!");
    EXPECT_EQ(LocalizedUtil::t("Level", 3, 1.5f), "Level 3 of 1.5");
    // Without arguments the placeholder stays as written.
    EXPECT_EQ(LocalizedUtil::T("GotCoins"), "You got {0} coins!");
    EXPECT_EQ(LocalizedUtil::ToLocalized("Lines"), "A\r\nB");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    for (const char* missing : {"Nope", "Blank", "common_close"}) {
        log.Clear();
        EXPECT_EQ(LocalizedUtil::t(missing), missing);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("没有找到相应的本地化字符串:") + missing))
            << missing;
    }
}

TEST_F(LocalizedDictTest, LaterTableWinsASharedKeyWithAnErrorLine) {
    Localization::Init(LanguageEnum::en);
    LogCapture log;
    LoadAll();
    EXPECT_EQ(LocalizedUtil::t("Shared"), "script");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "发现重复的keyShared,将替换该key对应的值"));
    // The first load of Shared is no duplicate; the second and third tables each replace it, which
    // makes two lines.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(LocalizedDictTest, SwitchingLanguageAnswersFromTheNewTables) {
    Localization::Init(LanguageEnum::en);
    LoadAll();
    // Without the unload, English-only keys such as Lines would stay behind, and each key found in
    // both languages would be logged as a duplicate.
    LocalizedDict::Ins().UnLoad();
    Localization::Init(LanguageEnum::zh);
    LoadAll();
    EXPECT_EQ(LocalizedUtil::t("GotCoins", 7), "获得7金币!");
    EXPECT_EQ(LocalizedUtil::t("Common_Close"), "关闭");
    EXPECT_EQ(LocalizedUtil::t("Level", 2), "第2级");
    EXPECT_EQ(LocalizedUtil::t("Shared"), "脚本");
    // Keys only the English tables had are gone.
    EXPECT_EQ(LocalizedUtil::t("Lines"), "Lines");
}

TEST_F(LocalizedDictTest, TablesFollowTheLocalizedLoaderFallback) {
    // French has no tables: the synchronous loader falls back to English.
    Localization::Init(LanguageEnum::fr);
    LoadAll();
    EXPECT_EQ(LocalizedUtil::t("Common_Close"), "Close");
}

// Entries are taken in file order until one is not a text: First is kept, Number ends the table,
// and After is not reached. Entries from earlier tables survive a failed load.
TEST_F(LocalizedDictTest, BadTablesKeepWhatWasLoaded) {
    Localization::Init(LanguageEnum::en);
    LString::Load_UIPrefabText();
    // Both folders go, so Missing cannot be found through a fallback, and the loads below see just
    // the two tables written here. Common_Close is already in memory and must not depend on its
    // file.
    fs::remove_all(root / "en");
    fs::remove_all(root / "zh");
    Table("en", "ZunoText", R"({"First": "one", "Number": 5, "After": "never"})");
    Table("en", "ClientScriptText", R"({"Broken": )");
    LogCapture log;
    LocalizedDict::Ins().Load("Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "没有找到当前语言对应的资源Missing"));
    LString::Load_ZunoText();
    LString::Load_ClientScriptText();
    // Reads the map directly, because a failed lookup through LocalizedUtil would log an error of
    // its own and upset the count below.
    auto& dict = LocalizedDict::Ins().Dict;
    EXPECT_EQ(dict.count("Common_Close"), 1u);
    EXPECT_EQ(dict.count("First"), 1u);
    EXPECT_EQ(dict.count("Number"), 0u);
    EXPECT_EQ(dict.count("After"), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ZunoText"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ClientScriptText"));
    // One line for each failed load: the missing table, the one with a number as value and the one
    // cut short.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST(LocalizedUtil, LineBreaks) {
    struct Case {
        const char* raw;
        const char* stored;
    };
    const Case cases[] = {
        {"A\r\nB", "A$$$B"},    {"A\rB", "A$$$B"},      {"A\nB", "A$$$B"},
        {"A\n\rB", "A$$$$$$B"}, {"\r\n\r\n", "$$$$$$"}, {"plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizedUtil::ReplaceNewLine(c.raw), c.stored) << c.raw;
    }
    EXPECT_EQ(LocalizedUtil::RecoverNewLine("A$$$B$$$"), "A\r\nB\r\n");
    EXPECT_EQ(LocalizedUtil::RecoverNewLine(LocalizedUtil::ReplaceNewLine("x\ny")), "x\r\ny");
}

TEST(LocalizedUtil, ContainChinese) {
    struct Case {
        const char* text;
        bool chinese;
    };
    const Case cases[] = {
        {"hello", false},        {"金币", true},        {"coins 一", true},
        {"\xE9\xBE\xA5", true},   // U+9FA5, the last of the range
        {"\xE9\xBE\xA6", false},  // U+9FA6, just past it
        {"\xE4\xB7\xBF", false},  // U+4DFF, just before U+4E00
        {"ひらがな", false},     {"Tiếng Việt", false}, {"\xE4\xB8", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizedUtil::ContainChinese(c.text), c.chinese) << c.text;
    }
}

TEST(LString, KeysMatchThePackagedKeyList) {
    std::ifstream in(std::string(HM_SOURCE_DIR) + "/assets-src/LStringKeys.txt");
    // Stops here when the list cannot be opened, instead of comparing against an empty one.
    ASSERT_TRUE(in) << "assets-src/LStringKeys.txt";
    std::vector<std::string> listed;
    for (std::string line; std::getline(in, line);) {
        // On systems where getline keeps the \r of a CRLF file, it has to go or no key would
        // match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) listed.push_back(line);
    }
    // Must be an ASSERT: the loop indexes All() by the size of listed, so a longer list would read
    // past its end.
    ASSERT_EQ(listed.size(), LString::All().size());
    // Position counts too, so the keys must stand in the same order in the code and in the list.
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(LString::All()[i], listed[i]) << i;
    }
    EXPECT_EQ(LString::GotCoins, "GotCoins");
    EXPECT_EQ(LString::Name_41, "Name_41");
}

}  // namespace
