#pragma once
#include <memory>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ClientEvent.h"
#include "client/EventManager.h"
#include "client/native/NativeModule.h"
#include "client/native/QRCodeDialog.h"
#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "host/FakeHost.h"
#include "tests/support/TempDir.h"

namespace hosttest {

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
    static void ResetAll() {
        engine::Engine::ResetStatics();
        engine::ResourceLoader::Reset();
        client::NativeModule::ResetStatics();
        client::ClientConfig::ResetStatics();
        client::EventManager::Reset();
        client::ClientEvent::ResetIds();
        client::QRCodeDialog::Reset();
    }
    // Runs n frames of 1/60 s.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    // The id the bridge passed with "init".
    int InitId() const {
        auto call = host->LastCall("init");
        return call ? host::FakeHost::IntArg(*call, 0).value_or(-2) : -2;
    }

    testsupport::TempDir dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<host::FakeHost> host;
};

}  // namespace hosttest
