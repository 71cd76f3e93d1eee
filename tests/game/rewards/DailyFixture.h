#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "client/Client.h"
#include "client/ClientEvent.h"
#include "client/EventManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/json/JToken.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/HangarSeams.h"
#include "game/rewards/DailyFeature.h"
#include "tests/game/hangar/HangarFixture.h"

namespace dailytest {

class TestMenu final : public framework::UIMod<TestMenu> {};

// The real hangar on a real menu stack with the game's daily feature and menu dialogs installed
// (the other seams record), a manual wall clock in a chosen time zone, and a count of the client's
// TaskComplete events.
class DailyFixture : public hangartest::HangarFixture {
protected:
    static inline int taskEvents = 0;
    static void CountTaskEvent(client::ClientEvent&, const client::EventArgs&) { ++taskEvents; }

    void SetUp() override {
        HangarFixture::SetUp();
        rec.realMenuStack = true;
        taskEvents = 0;
    }
    void TearDown() override {
        framework::UIModBase::ResetMain();
        HangarFixture::TearDown();
    }

    // Sets the wall clock: Unix seconds and the zone's offset from UTC.
    void Clock(int64_t unix, int offset) {
        zone = offset;
        engine::SystemClock::SetManual(unix, offset);
    }
    // Unix seconds of a local time on 2026-01-(day) in the current zone.
    int64_t Local(int day, int hour, int minute = 0, int second = 0) const {
        return NOW + (day - 1) * 86400LL + hour * 3600LL + minute * 60LL + second - zone;
    }
    void At(int day, int hour, int minute = 0, int second = 0) {
        Clock(Local(day, hour, minute, second), zone);
    }

    // Replaces a member of the packaged configuration (before the screen starts).
    void PatchConfig(const std::string& key, const std::string& json) {
        std::ifstream in(patch.Path() / "Config.json", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        framework::JObjectPtr root = framework::JObject::Parse(text);
        root->SetToken(key, framework::JToken::Parse(json));
        std::ofstream(patch.Path() / "Config.json", std::ios::binary) << root->ToString();
    }

    // The hangar started as the game starts it: overlaid on the menu stack, the daily feature and
    // the menu dialogs live, recorders in the other seams.
    void StartDaily() {
        // Client events travel through the client's event module.
        if (!client::Client::Ins()) {
            client::Client::Create()->Init();
            Frames(1);
            ASSERT_TRUE(client::Client::IsInited());
            client::EventManager::TaskComplete().Register(
                client::EventListener(&DailyFixture::CountTaskEvent));
        }
        engine::Node* menuNode = engine::Node::Create("ModMenu");
        menuNode->AddComponent<engine::RectTransform>();
        menuNode->AddComponent<engine::Canvas>();
        menu = menuNode->AddComponent<TestMenu>();
        menu->Overlay({"UI/BaseUI"});
        ASSERT_NE(Home(), nullptr);
        game::HangarSeams& seams = Home()->seams();
        hangartest::InstallRecorders(seams, rec);
        seams.SetDialogs(game::HangarSeams::MakeMenuDialogs());
        auto feature = std::make_unique<game::DailyFeature>();
        daily = feature.get();
        seams.SetDaily(std::move(feature));
        Frames(1);
    }
    // Quits and starts again on the same store.
    void RestartDaily() {
        framework::UIModBase::ResetMain();
        FreshEngine();
        StartDaily();
    }

    // Answers the last requested video with that status.
    void AnswerVideo(bool status) {
        ASSERT_TRUE(rec.videoFinish);
        auto finish = std::move(rec.videoFinish);
        rec.videoFinish = nullptr;
        finish(framework::JObject::Parse(status ? R"({"Status":true})" : R"({"Status":false})"));
    }

    // Analytics events named name, in order.
    std::vector<std::map<std::string, std::string>> Events(const std::string& name) const {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& [n, params] : rec.events)
            if (n == name) out.push_back(params);
        return out;
    }

    template <class T>
    T* Find() const {
        engine::Node* m = engine::Engine::Get().scenes().Find("ModMenu");
        return m ? m->GetComponentInChildren<T>() : nullptr;
    }

    int zone = 0;
    TestMenu* menu = nullptr;
    game::DailyFeature* daily = nullptr;
};

}  // namespace dailytest
