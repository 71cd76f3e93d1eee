#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAssets.h"
#include "framework/localization/Localization.h"
#include "framework/template/JsonTemplateReader.h"
#include "framework/ui/BackKey.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/UIBehaviour.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIMod.h"

namespace uitest {

// Every stack and pool callback heard by probes, as "<label>.<Callback>".
inline std::vector<std::string>& Events() {
    // One list for the whole program, even when several test files include this header. It
    // outlives a test, so SetUp clears it.
    static std::vector<std::string> e;
    return e;
}

// A screen that records its callbacks under its label.
class Probe : public framework::UIBehaviour {
public:
    std::string label;
    void DeclareFields(engine::FieldBinder& b) { b.Value("label", label); }
    void OnUISpawned() override { Events().push_back(label + ".Spawned"); }
    void OnUIDespawn() override { Events().push_back(label + ".Despawn"); }
    void OnUIShow(const framework::UIArgs& args) override {
        Events().push_back(label + ".Show(" + std::to_string(args.size()) + ")");
    }
    void OnUIClose() override { Events().push_back(label + ".Close"); }
    void OnUIPause(bool cover) override {
        Events().push_back(label + ".Pause(" + (cover ? "true" : "false") + ")");
    }
    void OnUIResume(bool fromCover) override {
        Events().push_back(label + ".Resume(" + (fromCover ? "true" : "false") + ")");
    }
};

// The module stack the tests drive.
class TestMod : public framework::UIMod<TestMod> {};

// Engine, JSON templates, registered behaviours and a "Canvas" root holding a TestMod.
class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come first: the registrations further down would be lost if Templates::Reset
        // ran after them.
        engine::Engine::ResetStatics();
        engine::ResourceLoader::Reset();
        engine::Template::ClearCache();
        engine::Templates::Reset();
        engine::Canvas::Reset();
        engine::UIAssets::Reset();
        framework::Localization::Reset();
        framework::BackKey::Reset();
        framework::CommonTip::Reset();
        framework::UIModBase::ResetMain();
        framework::JsonTemplateReader::Install();
        framework::UIComponents::Register();
        engine::Templates::RegisterBehaviour<Probe>("Probe");
        Events().clear();
        // The engine is created before the first node.
        eng = std::make_unique<engine::Engine>();
        canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The stack sits on the canvas node itself, so parked instances end up as direct children
        // of `canvas`.
        mod = canvas->AddComponent<TestMod>();
    }
    void TearDown() override {
        // The engine goes first, while the registries and the template reader are still in place.
        eng.reset();
        framework::CommonTip::Reset();
        framework::UIModBase::ResetMain();
        engine::Templates::Reset();
        engine::Template::ClearCache();
        engine::Template::SetReader(nullptr);
        engine::ResourceLoader::Reset();
        framework::Localization::Reset();
    }

    // A template with one Probe labelled `label`, shared per label.
    engine::TemplatePtr Tpl(const std::string& label) {
        auto& t = _tpls[label];
        if (!t)
            t = engine::Template::Parse(
                "UI/" + label,
                R"({"name": ")" + label +
                    R"(", "rect": {"stretch": true}, "components": [{"type": "Probe", "label": ")" + label +
                    R"("}]})");
        return t;
    }
    // One frame of 1/60 s (deferred destroys happen at its end).
    void Frame(float dt = 1.0f / 60) { eng->Step(dt); }
    // Steps whole frames of 1/60 s until `seconds` of game time have passed.
    void Advance(float seconds) {
        int n = int(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) Frame();
    }

    std::unique_ptr<engine::Engine> eng;
    // Plain pointers that the fixture does not delete; they are set anew in SetUp.
    engine::Node* canvas = nullptr;
    TestMod* mod = nullptr;

private:
    std::map<std::string, engine::TemplatePtr> _tpls;
};

}  // namespace uitest
