#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace uitest {

// A live engine with one root canvas (1080x1920 design, screen of the same size).
class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        engine::Canvas::Reset();
        engine::UIEventSystem::Reset();
        _engine = std::make_unique<engine::Engine>();
        canvasNode = engine::Node::Create("Canvas");
        canvas = canvasNode->AddComponent<engine::Canvas>();
        canvas->UpdateLayout();
    }
    void TearDown() override {
        _engine.reset();
        engine::UIEventSystem::Reset();
        engine::Canvas::Reset();
    }

    // A UI node under parent (the canvas when null) with point anchors, pivot centre and a size.
    engine::RectTransform* MakeRect(const char* name, engine::Vector2 size, engine::Node* parent = nullptr,
                                    engine::Vector2 pos = {0, 0}) {
        engine::Node* n = engine::Node::Create(name, parent ? parent : canvasNode);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    engine::Engine& eng() { return *_engine; }

    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;

private:
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace uitest
