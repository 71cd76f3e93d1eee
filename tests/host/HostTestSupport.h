#pragma once
#include <memory>

#include "client/Client.h"
#include "client/ClientBehaviours.h"
#include "client/ClientConfig.h"
#include "client/ClientEvent.h"
#include "client/EventManager.h"
#include "client/native/NativeModule.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIAssets.h"
#include "framework/template/JsonTemplateReader.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIMod.h"
#include "host/FakeHost.h"
#include "tests/support/TempDir.h"

namespace hosttest {

// The menu module stack of the tests.
class TestMenu : public framework::UIMod<TestMenu> {};

// A live engine, a fresh process state and a fake host installed as the bridge's host.
class ClientFixture {
public:
    ClientFixture() {
        ResetAll();
        engine::PlayerPrefs::Open(dataDir.Path());
        engine = std::make_unique<engine::Engine>();
        host = std::make_shared<host::FakeHost>();
        client::NativeModule::SetHost(host);
    }
    ~ClientFixture() {
        engine.reset();
        engine::PlayerPrefs::Close();
        ResetAll();
    }
    // Every registered process holder back to its start state, then the readers and behaviours
    // the client's templates need.
    static void ResetAll() {
        engine::ProcessState::ResetAll();
        framework::JsonTemplateReader::Install();
        framework::UIComponents::Register();
        client::ClientBehaviours::Register();
    }
    // A "Canvas" root holding the menu module stack.
    TestMenu* MakeMenu() {
        engine::Node* canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        return canvas->AddComponent<TestMenu>();
    }
    // Runs n frames of 1/60 s.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    // Creates the client and answers the host's "init"; after this frame the client is started.
    client::Client* StartClient() {
        client::Client* c = client::Client::Create();
        c->Init();
        host->Answer(InitId(), "{}");
        Frames(1);
        return c;
    }
    // The id the bridge passed with "init".
    int InitId() const {
        auto call = host->LastCall("init");
        return call ? host::FakeHost::IntArg(*call, 0).value_or(-2) : -2;
    }

    // Declared first and so destroyed last, after the destructor has closed the preferences kept
    // in it.
    testsupport::TempDir dataDir;
    std::unique_ptr<engine::Engine> engine;
    // Shared with the bridge, so a test can read the recorded calls and give answers while the
    // client uses the same host.
    std::shared_ptr<host::FakeHost> host;
};

}  // namespace hosttest
