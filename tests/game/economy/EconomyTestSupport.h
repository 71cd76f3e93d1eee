#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/Utils.h"
#include "tests/game/hangar/FakeSeams.h"
#include "tests/support/TempDir.h"

namespace economytest {

inline engine::decimal D(const char* text) {
    return *engine::decimal::Parse(text);
}

// A fresh process: empty in-memory store, empty caches, an engine, and an asset root of its own.
class EconomyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        engine::ResourceLoader::Reset();
        framework::Localization::Reset();
        framework::LocalizedDict::Reset();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        game::CPlayerPrefs::Reset();
        game::Utils::Reset();
        game::CurrencyController::Reset();
        game::GameData::Reset();
        root = tmp.Path() / "assets";
        std::filesystem::create_directories(root);
        engine::ResourceLoader::SetPackagedRoot(root.string());
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        eng.reset();
        game::GameData::Reset();
        game::CurrencyController::Reset();
        game::Utils::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::ResourceLoader::Reset();
        framework::LocalizedDict::Reset();
    }
    void WriteAsset(const std::string& rel, const std::string& text) {
        auto file = root / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A GameData on a new node under the screen node, reading the Config written under the root.
    game::GameData* MakeGameData(const std::string& config) {
        WriteAsset("Config.json", config);
        return engine::Node::Create("GameData", Screen())->AddComponent<game::GameData>();
    }
    // The node standing in for the hangar screen: it holds the seams the catalogues find (the
    // defaults until a test installs a recorder from FakeSeams.h into Seams()).
    engine::Node* Screen() {
        if (!_screen) {
            _screen = engine::Node::Create("Screen");
            _screen->AddComponent<game::HangarServices>();
        }
        return _screen;
    }
    game::HangarSeams& Seams() { return Screen()->GetComponent<game::HangarServices>()->seams; }

    testsupport::TempDir tmp;
    std::filesystem::path root;
    std::unique_ptr<engine::Engine> eng;
    hangartest::SeamRecord rec;

private:
    engine::Node* _screen = nullptr;
};

}  // namespace economytest
