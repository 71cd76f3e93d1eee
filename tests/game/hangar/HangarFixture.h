#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/EventManager.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/input/PointerRouter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/json/JToken.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/template/JsonTemplateReader.h"
#include "game/hangar/CPlayerPrefs.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/GameData.h"
#include "game/hangar/HangarBehaviours.h"
#include "game/hangar/HomeController.h"
#include "game/hangar/ParkingManager.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/Plane.h"
#include "game/hangar/RunSlotManager.h"
#include "game/hangar/Utils.h"
#include "tests/game/hangar/FakeSeams.h"
#include "tests/support/TempDir.h"

namespace hangartest {

inline engine::decimal D(const char* text) {
    return *engine::decimal::Parse(text);
}

// A fresh process with the packaged assets, a patched catalogue (level 1 earns 2, level 2 earns 5,
// level 3 earns 10; the rest as packaged), a manual wall clock and recorders in the hangar's seams
// (rec, kept across rebuilt screens). Start() builds the real hangar screen "UI/BaseUI" and runs its first
// frame.
class HangarFixture : public ::testing::Test {
protected:
    static constexpr int64_t NOW = 1767225600;  // 2026-01-01 00:00 UTC

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Template::ClearCache();
        engine::Templates::Reset();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        engine::UIEventSystem::Reset();
        engine::SystemClock::SetManual(NOW, 0);
        engine::ResourceLoader::SetPackagedRoot(std::string(HM_SOURCE_DIR) + "/assets");
        engine::ResourceLoader::SetPatchDir(patch.Str());
        WritePatchedConfig();
        framework::JsonTemplateReader::Install();
        game::RegisterHangarBehaviours();
        eng = std::make_unique<engine::Engine>();
        engine::UIEventSystem::AttachTo(eng.get());
    }

    void TearDown() override {
        eng.reset();
        game::GameData::Reset();
        game::CurrencyController::Reset();
        game::Utils::Reset();
        engine::PlayerPrefs::DeleteAll();
        engine::ResourceLoader::Reset();
        engine::Template::ClearCache();
        engine::SystemClock::UseSystem();
    }

    // Copies the packaged catalogue into the patch directory with three values changed. Row i
    // holds level i + 1, so row 0 gets "2" for level 1. The values are set as strings, and the
    // edits made through rows show up when root is written out.
    void WritePatchedConfig() {
        std::ifstream in(std::string(HM_SOURCE_DIR) + "/assets/Config.json", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        framework::JTokenPtr root = framework::JToken::Parse(text);
        framework::JArrayPtr rows = (*root)["PlaneData"]->AsArray();
        const char* earnings[] = {"2", "5", "10"};
        for (int i = 0; i < 3; ++i) (*rows)[i]->Set("earnings", std::string(earnings[i]));
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the method returns.
        std::ofstream(patch.Path() / "Config.json", std::ios::binary) << root->ToString();
    }

    // Builds the hangar screen and puts the recorders into its seams; its first frame is still to run.
    engine::Node* BuildScreen() {
        engine::Node* built = engine::Instantiate(engine::Template::Load("UI/BaseUI"));
        if (built) InstallRecorders(built->GetComponent<game::HangarServices>()->seams, rec);
        return built;
    }
    // Builds the hangar screen and runs its first frame (Start).
    void Start() {
        screen = BuildScreen();
        ASSERT_NE(screen, nullptr);
        Frames(1);
        ASSERT_NE(Home(), nullptr);
    }

    // A new engine and process caches on the same store (nothing built yet).
    void FreshEngine() {
        if (eng) eng->Quit();
        eng.reset();
        game::Utils::Reset();
        game::CurrencyController::Reset();
        game::GameData::Reset();
        game::CPlayerPrefs::Reset();
        game::HomeController::ResetStatics();
        engine::Template::ClearCache();
        engine::UIEventSystem::Reset();
        // The old engine took its template registry along: the new one registers the behaviours
        // again, as a restarted app does.
        game::RegisterHangarBehaviours();
        eng = std::make_unique<engine::Engine>();
        engine::UIEventSystem::AttachTo(eng.get());
    }
    // Builds the hangar screen anew on the same store (a restart of the app).
    void Restart() {
        FreshEngine();
        Start();
    }

    void Frames(int n) { eng->RunFrames(n, 60.0f); }
    // Runs whole frames of 1/60 s covering `seconds`.
    void Advance(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Engine time in seconds, not the manual wall clock set from NOW.
    float now() const { return eng->clock().time(); }

    game::HomeController* Home() const { return game::HomeController::Ins; }
    game::ParkingManager* Parking() const { return game::ParkingManager::Ins; }
    game::RunSlotManager* Runway() const { return game::RunSlotManager::Ins; }
    game::ParkingPlace* Place(int i) const { return Parking()->GetPlace(i); }
    // Null when there is no place i, and also when the place holds a gift box instead of a plane.
    game::Plane* PlaneAt(int i) const { return Place(i) ? Place(i)->GetPlane() : nullptr; }
    engine::Vector3 PlacePos(int i) const { return Place(i)->node()->position(); }
    engine::Vector3 RunwayPos() const { return Runway()->node()->position(); }
    engine::Vector3 BinPos() const { return Home()->deleteBin->position(); }

    engine::Vector2 ToScreen(engine::Vector3 world) const {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The screen point at the centre of a UI node.
    engine::Vector2 UiCenter(engine::Node* n) const {
        auto* rt = n->GetComponent<engine::RectTransform>();
        // The corners depend on the layout, so it is brought up to date before they are read.
        // Corners 0 and 2 lie opposite each other: (100, 200) and (300, 260) give the centre (200,
        // 230).
        engine::Canvas::UpdateAllLayouts();
        auto c = rt->CanvasCorners();
        engine::Vector2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        return rt->canvas()->CanvasToScreen(mid);
    }

    // The finger: press at a world point, move there in a few steps, release.
    void Press(engine::Vector3 w) {
        eng->input().PointerDown(ToScreen(w));
        Frames(1);
    }
    void MoveTo(engine::Vector3 w) {
        eng->input().PointerMove(ToScreen(w));
        Frames(1);
    }
    void Release(engine::Vector3 w) {
        eng->input().PointerUp(ToScreen(w));
        Frames(1);
    }
    void Drag(engine::Vector3 from, engine::Vector3 to) {
        Press(from);
        // Moves to 25, 50, 75 and 100 percent of the way, so the pointer is already at the target
        // when it is released. With press and release a drag takes six frames, 0.1 s, which counts
        // in tests that time a merge.
        for (int i = 1; i <= 4; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / 4.0f));
        Release(to);
    }
    void DragPlace(int from, int to) { Drag(PlacePos(from), PlacePos(to)); }
    void Tap(engine::Vector3 w) {
        Press(w);
        Release(w);
    }
    // A tap on the buy button with the pointer.
    void TapBuy() {
        engine::Vector2 p = UiCenter(Home()->buyButton->node());
        eng->input().PointerDown(p);
        Frames(1);
        eng->input().PointerUp(p);
        Frames(1);
    }

    std::string Text(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }
    int CountSound(game::SoundOther s) const {
        int n = 0;
        for (auto x : sounds) n += x == s;
        return n;
    }

    testsupport::TempDir patch;
    std::unique_ptr<engine::Engine> eng;
    engine::Node* screen = nullptr;
    SeamRecord rec;
    std::vector<game::SoundOther>& sounds = rec.sounds;
    std::vector<std::string>& toasts = rec.toasts;
    std::vector<std::pair<float, int>>& offline = rec.offline;
    std::vector<int>& mergeDialogs = rec.mergeDialogs;
    std::vector<int>& levelBonus = rec.levelBonus;
    int& noMoney = rec.noMoney;
    bool& dialogOpen = rec.dialogOpen;
};

}  // namespace hangartest
