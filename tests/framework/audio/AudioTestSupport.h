#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Node.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/Templates.h"
#include "framework/audio/AudioClips.h"
#include "framework/audio/AudioDevice.h"
#include "framework/audio/AudioPrefs.h"
#include "framework/audio/Music.h"
#include "framework/audio/Sound.h"

namespace audiotest {

using Action = engine::AudioRecord::Action;

// A recording backend installed for the framework, the packaged sounds, an engine and a fresh
// in-memory preference store.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetStatics();
        engine::ResourceLoader::Reset();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        framework::AudioPrefs::Reset();
        framework::AudioClips::Reset();
        backend.SetRecording(true);
        framework::AudioDevice::Install(&backend);
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        eng.reset();
        framework::AudioDevice::Reset();
        framework::AudioClips::Reset();
        framework::AudioPrefs::Reset();
        engine::PlayerPrefs::DeleteAll();
    }
    static engine::AudioClipPtr Clip(const std::string& name) {
        return framework::AudioClips::Load("Sounds/" + name);
    }
    // A Music player with both tracks, on its own object.
    framework::Music* MakeMusic() {
        auto* m = engine::Node::Create("Music")->AddComponent<framework::Music>();
        m->musicClips = {nullptr, Clip("MainMusic"), Clip("SpeedX2")};
        return m;
    }
    // A Sound player with the click and the nine effects in Sound::Others order.
    framework::Sound* MakeSound() {
        auto* s = engine::Node::Create("Sound")->AddComponent<framework::Sound>();
        s->buttonClips = {Clip("Click")};
        for (const char* n :
             {"Goal", "Merge", "Return", "Start", "Unswap", "Buy", "MergeNew", "LevelUp", "Run"})
            s->otherClips.push_back(Clip(n));
        return s;
    }
    // Records on one channel since the last TakeRecords.
    std::vector<engine::AudioRecord> On(const std::string& channel) {
        std::vector<engine::AudioRecord> out;
        for (auto& r : backend.Records())
            if (r.channel == channel) out.push_back(r);
        return out;
    }
    void Frame() { eng->Step(1.0f / 60); }
    void Advance(float seconds) {
        int n = int(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) Frame();
    }

    engine::NullAudioBackend backend;
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace audiotest
