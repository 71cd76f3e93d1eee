#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/AudioPlayer.h"
#include "tests/framework/audio/AudioTestSupport.h"

using namespace audiotest;
using framework::AudioPlayer;

namespace {

class Player : public AudioFixture {
protected:
    // A player whose object is built inactive so its fields are set before it wakes.
    AudioPlayer* Make(const std::string& key, float def, bool loop, const std::string& channel = "player") {
        engine::Node* n = engine::Node::Create("Player");
        n->SetActive(false);
        auto* src = n->AddComponent<framework::AudioSource>();
        src->channelName = channel;
        src->loop = loop;
        auto* p = n->AddComponent<AudioPlayer>();
        p->saveKey = key;
        p->defalutVol = def;
        n->SetActive(true);
        return p;
    }
};

TEST_F(Player, VolumeComesFromItsKeyOrTheDefaultAndIsApplied) {
    engine::PlayerPrefs::SetFloat("SfxVol", 0.25f);
    struct Case {
        const char* key;
        float def;
        float expected;
    };
    // Only SfxVol has a stored value, so its 0.25 wins over the default of 1. The other two keys
    // are unset and fall back to their defaults.
    for (Case c : {Case{"SfxVol", 1.0f, 0.25f}, Case{"Vol", 1.0f, 1.0f}, Case{"VoiceVol", 0.6f, 0.6f}}) {
        SCOPED_TRACE(c.key);
        AudioPlayer* p = Make(c.key, c.def, false);
        EXPECT_FLOAT_EQ(p->Vol(), c.expected);
        EXPECT_FLOAT_EQ(p->source()->volume(), c.expected);
    }
}

TEST_F(Player, WritingTheVolumeStoresItAndZeroStops) {
    AudioPlayer* p = Make("MusicVol", 1.0f, true);
    p->Play(Clip("MainMusic"));
    ASSERT_TRUE(p->source()->isPlaying());
    p->SetVol(0.4f);
    // The fallback of -1 can't be a volume, so reading 0.4 here, and 0 further down, proves that
    // the value was really stored.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MusicVol", -1), 0.4f);
    EXPECT_FLOAT_EQ(p->source()->volume(), 0.4f);
    EXPECT_TRUE(p->source()->isPlaying());
    // Zero is stored like any other volume, but it also stops the clip that is playing.
    p->SetVol(0.0f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("MusicVol", -1), 0.0f);
    EXPECT_FALSE(p->source()->isPlaying());
    // At volume 0 nothing is started.
    backend.TakeRecords();
    p->Play(Clip("SpeedX2"));
    EXPECT_TRUE(backend.PlayedClips().empty());
}

TEST_F(Player, LoopingChannelsReplaceTheClipOthersPlayOneShots) {
    AudioPlayer* music = Make("M", 1.0f, true, "m");
    AudioPlayer* sfx = Make("S", 1.0f, false, "s");
    backend.TakeRecords();
    music->Play(Clip("MainMusic"));
    music->Play(Clip("SpeedX2"));
    sfx->Play(Clip("Buy"));
    sfx->Play(Clip("Goal"));
    std::vector<std::string> seen;
    for (auto& r : backend.Records())
        if (r.action == Action::Play || r.action == Action::PlayOneShot)
            seen.push_back(r.channel + (r.action == Action::Play ? " play " : " shot ") + r.clip);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"m play MainMusic", "m play SpeedX2", "s shot Buy", "s shot Goal"}));
    EXPECT_EQ(backend.Clip(music->source()->Channel())->name, "SpeedX2");
}

TEST_F(Player, ClipsByPathAndMissingClips) {
    AudioPlayer* p = Make("V", 1.0f, false);
    backend.TakeRecords();
    p->Play("Sounds/Merge");
    // The clip is known by the last part of its path.
    EXPECT_EQ(backend.PlayedClips(), (std::vector<std::string>{"Merge"}));
    engine::LogCapture log;
    // A path that can't be found is logged as an error and doesn't throw, whereas a null clip
    // pointer is the caller's mistake and throws.
    p->Play("Sounds/NoSuchSound");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sounds/NoSuchSound"));
    EXPECT_THROW(p->Play(engine::AudioClipPtr()), std::invalid_argument);
}

TEST_F(Player, ManagerPlaysARandomTrackAndPausesMusicAtFullVolumeForVideos) {
    auto* mgr = engine::Node::Create("Audio")->AddComponent<framework::AudioManager>();
    mgr->MusicPlayer = Make("MusicVol", 1.0f, true, "music");
    mgr->MusicList = {"Sounds/MainMusic", "Sounds/SpeedX2"};
    // The fixed seed makes the 40 picks the same on every run, so hearing both tracks doesn't
    // depend on luck.
    engine::Random::InitState(7);
    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i) {
        mgr->PlayRandomMusic();
        heard.insert(backend.Clip(mgr->MusicPlayer->source()->Channel())->name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"MainMusic", "SpeedX2"}));

    struct Case {
        float vol;
        bool pausedForVideo;
    };
    // At volume 1 the video start pauses the music and the cancel plays it again. At 0.5 neither
    // call touches the backend.
    for (Case c : {Case{1.0f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.vol);
        mgr->MusicPlayer->SetVol(c.vol);
        // Music has to be started before the video, and its own records are dropped so that only
        // the pause and the resume remain.
        mgr->PlayRandomMusic();
        backend.TakeRecords();
        mgr->VideoPlayStart();
        // Read between start and cancel, where the flag tells whether the music was paused for the
        // video. The second case also shows that a true value from the first doesn't linger.
        EXPECT_EQ(mgr->musicIsOn, c.pausedForVideo);
        mgr->VideoPlayCancel();
        std::vector<Action> acts;
        for (auto& r : backend.Records()) acts.push_back(r.action);
        if (c.pausedForVideo) {
            EXPECT_EQ(acts, (std::vector<Action>{Action::Pause, Action::Play}));
        } else {
            EXPECT_TRUE(acts.empty());
        }
    }
}

}  // namespace
