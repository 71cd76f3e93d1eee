// A full hot update of the real game against the development back-end: a changed text table and a
// changed sprite are built into a patch set with tools/patch/make_patch.py, the game fetches and
// verifies them, restarts, and from then on shows them, also after the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "app/NodeLookup.h"
#include "backend/Backend.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Text.h"
#include "framework/json/JToken.h"
#include "tests/support/TempDir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class HotUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // The changed files: the shop button's label and its picture.
        const fs::path assets = work.Path() / "assets";
        const fs::path src = fs::path(HM_SOURCE_DIR) / "assets";
        std::string table = Read(src / "en/UIPrefabText.json");
        const std::string from = R"("MainBaseDialog_Shop": "Shop")";
        size_t at = table.find(from);
        ASSERT_NE(at, std::string::npos);
        table.replace(at, from.size(), R"("MainBaseDialog_Shop": "Hangar Shop")");
        Write(assets / "en/UIPrefabText.json", table);
        // The orange button turns violet.
        std::string svg = Read(src / "Sprites/Buttons/Shop.svg");
        for (auto [a, b] : {std::pair{"#f08c00", "#7c3aed"}, {"#ffc16c", "#c4b5fd"}, {"#573300", "#2e1065"}})
            for (size_t at = svg.find(a); at != std::string::npos; at = svg.find(a, at))
                svg.replace(at, 7, b);
        ASSERT_NE(svg.find("#7c3aed"), std::string::npos);
        Write(assets / "Sprites/Buttons/Shop.svg", svg);
        const std::string cmd =
            "python3 '" HM_SOURCE_DIR "/tools/patch/make_patch.py' --assets '" + assets.string() +
            "' --file en/UIPrefabText.json --file Sprites/Buttons/Shop.svg --patch-version 3" +
            " --app-version 1 --info 'new shop' --out '" + (work.Path() / "patches").string() +
            "' > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

        backend::BackendOptions options;
        options.port = 0;
        options.dataDir = work.Path() / "backend";
        options.patchDir = work.Path() / "patches";
        std::string error;
        server = backend::Backend::Start(options, error);
        ASSERT_TRUE(server) << error;
    }
    void TearDown() override {
        driver.reset();
        if (server) server->Stop();
        engine::SystemClock::UseSystem();
    }
    void Boot() {
        app::GameSettings settings;
        settings.dataDir = work.Path() / "game";
        settings.services = client::ServiceBases::All(server->Url());
        settings.services.hotUpdate = true;
        driver = std::make_unique<app::Driver>(settings);
        framework::JObjectPtr ready = driver->Boot();
        ASSERT_TRUE((*ready)["ok"]->OptBool(false)) << ready->ToString();
    }
    framework::JObjectPtr Update() {
        auto dump = driver->ExecuteLineResult(R"({"cmd":"dump"})");
        return (*dump)["update"]->AsObject();
    }
    // Runs frames (in real time: the transfers are real) until the patch version reads `want`.
    bool WaitForPatch(int want) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            driver->ExecuteLineResult(R"({"cmd":"advance","frames":2})");
            auto u = Update();
            if ((*u)["patchVersion"]->OptInt(-2) == want && !(*u)["checking"]->OptBool(true)) return true;
        }
        return false;
    }
    std::string ShopLabel() {
        engine::Node* n = app::NodeLookup::Find("BaseUI/Canvas/Buttons/Shop/Label");
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string("(no label)");
    }

    testsupport::TempDir work;
    std::unique_ptr<backend::Backend> server;
    std::unique_ptr<app::Driver> driver;
};

TEST_F(HotUpdate, APatchArrivesIsVerifiedAndShowsAfterTheRestartAndTheNextStart) {
    Boot();
    EXPECT_TRUE((*Update())["enabled"]->OptBool(false));
    ASSERT_TRUE(WaitForPatch(3)) << Update()->ToString();
    // The restart after the passed check built the hangar again from the patched files.
    driver->ExecuteLineResult(R"({"cmd":"advance","seconds":1})");
    EXPECT_EQ(ShopLabel(), "Hangar Shop");
    EXPECT_EQ((*Update())["version"]->OptString(), "ver:1.0.0.3");
    const fs::path patched = work.Path() / "game/Update/Sprites_!_Buttons_!_Shop.svg";
    EXPECT_TRUE(fs::exists(patched));
    EXPECT_EQ(
        engine::ResourceLoader::FindFile("Sprites/Buttons/Shop", engine::ResourceKind::Sprite).value_or(""),
        patched.string());

    // The next start reads the stored index and the check finds the set current.
    driver.reset();
    Boot();
    EXPECT_EQ((*Update())["patchVersion"]->OptInt(-2), 3);
    driver->ExecuteLineResult(R"({"cmd":"advance","seconds":1})");
    EXPECT_EQ(ShopLabel(), "Hangar Shop");
}

}  // namespace
}  // namespace e2e
