#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/CurrencyController.h"
#include "game/hangar/ParkingPlace.h"
#include "game/hangar/Plane.h"
#include "tests/game/hangar/HangarFixture.h"

namespace rewardstest {

class TestMenu final : public framework::UIMod<TestMenu> {};

// The real hangar on a real menu stack (dialogs open on it and the dialog-open test reads it),
// with the recorders in the seams. Tick moves the wall clock with the frames, as the game does.
class RewardsFixture : public hangartest::HangarFixture {
protected:
    void SetUp() override {
        HangarFixture::SetUp();
        rec.realMenuStack = true;
    }
    void TearDown() override {
        framework::UIModBase::ResetMain();
        HangarFixture::TearDown();
    }
    void StartOnStack() {
        engine::Node* menuNode = engine::Node::Create("ModMenu");
        menuNode->AddComponent<engine::RectTransform>();
        menuNode->AddComponent<engine::Canvas>();
        menu = menuNode->AddComponent<TestMenu>();
        menu->Overlay({"UI/BaseUI"});
        ASSERT_NE(Home(), nullptr);
        InstallRecorders(Home()->seams(), rec);
        Frames(1);
    }
    // A restart of the app on the same store, the hangar again on a menu stack.
    void RestartOnStack(int64_t awaySeconds = 0) {
        framework::UIModBase::ResetMain();
        FreshEngine();
        engine::SystemClock::Advance(static_cast<double>(awaySeconds));
        StartOnStack();
    }
    // Whole seconds of play: the wall clock and 60 frames per second.
    void Tick(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            engine::SystemClock::Advance(1.0);
            Frames(60);
        }
    }
    int64_t Now() const { return engine::SystemClock::Now(); }
    game::Plane* Put(int place, int level) { return Home()->SpawnAPlane(level - 1, Place(place), false); }
    int LevelAt(int place) const {
        game::Plane* p = PlaneAt(place);
        return p ? p->level : 0;
    }
    // The first live component of T on the menu stack, or null.
    template <class T>
    T* OnStack() const {
        return menu ? menu->node()->GetComponentInChildren<T>() : nullptr;
    }
    size_t Events(const std::string& name, const std::string& key, const std::string& value) const {
        size_t n = 0;
        for (const auto& [e, params] : rec.events) {
            auto it = params.find(key);
            n += e == name && it != params.end() && it->second == value;
        }
        return n;
    }
    // Answers the pending video.
    void FinishVideo(bool watched) {
        ASSERT_TRUE(rec.videoFinish);
        auto finish = std::move(rec.videoFinish);
        rec.videoFinish = nullptr;
        finish(framework::JObject::Parse(watched ? R"({"Status":true})" : R"({"Status":false})"));
    }

    // The first component T in the menu's tree (an open dialog), or null.
    template <class T>
    T* Find() const {
        return OnStack<T>();
    }
    void AnswerVideo(bool watched) { FinishVideo(watched); }
    static void Click(const engine::Ref<engine::Button>& b) {
        ASSERT_TRUE(b);
        b->Click();
    }
    // Fills every empty place with a level-1 plane.
    void FillHangar() {
        for (int i = 0; i < Parking()->PlaceCount(); ++i)
            if (Place(i)->IsEmpty()) Put(i, 1);
    }
    // Places holding a box.
    int Boxes() const {
        int n = 0;
        for (int i = 0; i < Parking()->PlaceCount(); ++i) n += Place(i)->GetBox() != nullptr;
        return n;
    }
    engine::decimal Coins() const { return game::CurrencyController::GetTotalCoin(); }
    int Rubies() const { return game::CurrencyController::GetRuby(); }
    bool DialogOpen() const { return game::HomeController::IsDialogShowed(); }

    TestMenu* menu = nullptr;
};

}  // namespace rewardstest
