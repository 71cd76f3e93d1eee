// Finding the assets: --assets first, then beside the program, then under its install prefix.
#include "app/AssetsDir.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void MakeAssets(const fs::path& dir) {
    testsupport::WriteFile(dir / "Config.json", "{}");
    testsupport::WriteFile(dir / "UI" / "BaseUI.json", "{}");
}

TEST(AssetsDir, LooksBesideTheProgramThenUnderItsPrefix) {
    testsupport::TempDir tmp;
    const fs::path bin = tmp.Path() / "prefix" / "bin";
    const fs::path installed = tmp.Path() / "prefix" / "share" / "hangar-merge" / "assets";
    fs::create_directories(bin);
    std::string error;
    // Nothing beside a program in a scratch prefix: the build's own source tree is the last resort.
    auto found = app::AssetsDir::Find(std::nullopt, bin, error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(*found, fs::path(HM_SOURCE_DIR) / "assets");

    MakeAssets(installed);
    found = app::AssetsDir::Find(std::nullopt, bin, error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(*found, installed);

    MakeAssets(bin / "assets");
    found = app::AssetsDir::Find(std::nullopt, bin, error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(*found, bin / "assets");

    // --assets wins, and must hold the assets: a half folder is refused rather than skipped.
    EXPECT_EQ(app::AssetsDir::Find(installed.string(), bin, error).value_or(""), installed);
    testsupport::WriteFile(tmp.Path() / "half" / "Config.json", "{}");
    EXPECT_FALSE(app::AssetsDir::Find((tmp.Path() / "half").string(), bin, error));
    EXPECT_NE(error.find("given by --assets does not hold"), std::string::npos) << error;
}

TEST(AssetsDir, TheCandidatesAreInOrder) {
    const auto c = app::AssetsDir::Candidates("/opt/hm/bin");
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0], "/opt/hm/bin/assets");
    EXPECT_EQ(c[1], "/opt/hm/share/hangar-merge/assets");
    EXPECT_EQ(c.back(), fs::path(HM_SOURCE_DIR) / "assets");
}

}  // namespace
