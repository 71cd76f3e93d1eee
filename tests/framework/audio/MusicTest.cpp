#include <gtest/gtest.h>

#include "tests/framework/audio/AudioTestSupport.h"

using namespace audiotest;
using framework::Music;

namespace {

// Keeps the player and its channel at hand. The raw channel pointer is taken once in SetUp, so a
// test can still reach the channel after it clears the player's own audioSource.
class MusicPlayer : public AudioFixture {
protected:
    void SetUp() override {
        // The base runs first because it installs the backend and creates the engine, which must
        // exist before MakeMusic builds a node and loads clips.
        AudioFixture::SetUp();
        music = MakeMusic();
        channel = music->audioSource.Get();
    }
    // Plays MainMusic to the end of its switch, then forgets the records.
    void StartMain() {
        music->Play(Music::Type::MainMusic);
        // 0.6 s is 36 frames, one tenth more than the 0.5 s a switch takes, so rounding in the
        // fade timing cannot leave it unfinished.
        Advance(0.6f);
        // A failed ASSERT returns from this helper but not from the test that called it; that test
        // runs on with the records still in place.
        ASSERT_TRUE(channel->isPlaying());
        backend.TakeRecords();
    }
    std::string Playing() {
        auto clip = backend.Clip(channel->isPlaying() ? 0 : -1);
        return channel->isPlaying() && channel->clip ? channel->clip->name : "";
    }
    Music* music = nullptr;
    framework::AudioSource* channel = nullptr;
};

TEST_F(MusicPlayer, ASwitchFadesFiveStepsOfATenthOfASecondThenStartsTheTrack) {
    StartMain();
    music->Play(Music::Type::SpeedX2);
    // Volume at each tenth of a second while the old track fades; the switch lands at 0.5 s.
    const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    // The first pass checks before a frame has run, so Play itself must make the first lowering to
    // 0.8. Each later pass comes 6 frames on, and the Advance of the fifth pass reaches 0.5 s,
    // where the switch lands.
    for (int step = 0; step < 5; ++step) {
        EXPECT_NEAR(channel->volume(), expected[step], 1e-4f) << "step " << step;
        // The type and the clip stay those of the old track for the whole fade; they change
        // together with the start of the new one.
        EXPECT_EQ(music->currentType, Music::Type::MainMusic) << "step " << step;
        EXPECT_EQ(channel->clip->name, "MainMusic");
        Advance(0.1f);
    }
    EXPECT_EQ(music->currentType, Music::Type::SpeedX2);
    EXPECT_EQ(channel->volume(), 1.0f);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(channel->clip->name, "SpeedX2");

    // What the channel was asked, in order: five lowerings, stop, the new loop, full volume.
    std::vector<engine::AudioRecord> seen = On("music");
    ASSERT_EQ(seen.size(), 8u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].action, Action::SetVolume);
        EXPECT_NEAR(seen[i].value, expected[i], 1e-4f);
    }
    EXPECT_EQ(seen[5].action, Action::Stop);
    EXPECT_EQ(seen[6].action, Action::Play);
    EXPECT_EQ(seen[6].clip, "SpeedX2");
    EXPECT_TRUE(seen[6].loop);
    EXPECT_EQ(seen[7].action, Action::SetVolume);
    EXPECT_EQ(seen[7].value, 1.0f);
}

TEST_F(MusicPlayer, WithMusicOffTheTrackIsLoadedButOnlyStartsWhenMusicIsSwitchedOn) {
    // The second argument is updateMusic. With false the switch is stored and the player is not
    // told.
    Music::SetEnabled(false, false);
    music->Play(Music::Type::MainMusic);
    Advance(0.6f);
    EXPECT_EQ(music->currentType, Music::Type::MainMusic);
    EXPECT_EQ(channel->clip->name, "MainMusic");
    EXPECT_FALSE(channel->isPlaying());
    // Full volume is back although nothing plays, so a later start is not left at the faded level.
    EXPECT_EQ(channel->volume(), 1.0f);

    Music::SetEnabled(true, true);
    Advance(0.6f);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(channel->clip->name, "MainMusic");
    // Switching off with updateMusic stops it at once; without it only the switch is stored.
    Music::SetEnabled(false, false);
    EXPECT_TRUE(channel->isPlaying());
    Music::SetEnabled(false, true);
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(MusicPlayer, RequestsThatChangeNothingSendNothing) {
    StartMain();
    music->Play(Music::Type::MainMusic);
    music->Play(Music::Type::None);
    music->Play();
    // Waits longer than a whole fade, so a request that wrongly began one would show up in the
    // records even if it acted late.
    Advance(0.6f);
    EXPECT_TRUE(On("music").empty());
}

TEST_F(MusicPlayer, ASecondRequestDuringAFadeEndsOnTheLaterTrack) {
    // The second request comes this far into the first fade, for each phase of the 0.1 s steps.
    struct Case {
        Music::Type first, second;
        float after;
    };
    const Case cases[] = {
        {Music::Type::SpeedX2, Music::Type::SpeedX2, 0.25f},
        {Music::Type::SpeedX2, Music::Type::MainMusic, 0.05f},
        {Music::Type::SpeedX2, Music::Type::MainMusic, 0.15f},
        {Music::Type::SpeedX2, Music::Type::MainMusic, 0.25f},
        {Music::Type::SpeedX2, Music::Type::MainMusic, 0.35f},
        {Music::Type::SpeedX2, Music::Type::MainMusic, 0.45f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("second after " + std::to_string(c.after) + " s");
        music->Stop();
        music->currentType = Music::Type::None;
        channel->SetVolume(1.0f);
        StartMain();
        music->Play(c.first);
        Advance(c.after);
        music->Play(c.second);
        Advance(1.5f);
        EXPECT_EQ(music->currentType, c.second);
        EXPECT_TRUE(channel->isPlaying());
        EXPECT_EQ(channel->clip->name, c.second == Music::Type::SpeedX2 ? "SpeedX2" : "MainMusic");
        EXPECT_EQ(channel->volume(), 1.0f);
    }
}

TEST_F(MusicPlayer, UpdateSettingWithoutAChannelDoesNothing) {
    music->audioSource.Reset();
    Music::SetEnabled(true, true);
    music->Play(Music::Type::MainMusic);
    Advance(0.6f);
    // The type stays None because without a channel the request is dropped, not remembered for
    // later.
    EXPECT_EQ(music->currentType, Music::Type::None);
}

// The two switches over the default store (the engine preference store) and over an installed one.
class Switches : public AudioFixture {};

TEST_F(Switches, AFreshInstallationHasMusicAndSoundsOn) {
    // The missing keys show that the values read below are defaults and not left over from another
    // test.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("music_enabled"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("sound_enabled"));
    EXPECT_TRUE(Music::IsEnabled());
    EXPECT_TRUE(framework::Sound::IsEnabled());
    EXPECT_FALSE(Music::IsMuted());
    EXPECT_FALSE(framework::Sound::IsMuted());
}

TEST_F(Switches, StoredFormsAndHowTheyRead) {
    struct Case {
        const char* name;
        std::function<void()> store;
        bool music, sound;
    };
    const Case cases[] = {
        {"written off",
         [] {
             Music::SetEnabled(false, false);
             framework::Sound::SetEnabled(false);
         },
         false, false},
        {"written on",
         [] {
             Music::SetEnabled(true, false);
             framework::Sound::SetEnabled(true);
         },
         true, true},
        {"integer 0",
         [] {
             engine::PlayerPrefs::SetInt("music_enabled", 0);
             engine::PlayerPrefs::SetInt("sound_enabled", 0);
         },
         false, false},
        {"integer 2 is not 1",
         [] {
             engine::PlayerPrefs::SetInt("music_enabled", 2);
             engine::PlayerPrefs::SetInt("sound_enabled", 2);
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        c.store();
        EXPECT_EQ(Music::IsEnabled(), c.music);
        EXPECT_EQ(framework::Sound::IsEnabled(), c.sound);
    }
    // SetBool writes the integers 1 and 0.
    Music::SetEnabled(true, false);
    framework::Sound::SetEnabled(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("music_enabled", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sound_enabled", -1), 0);
}

TEST_F(Switches, AnInstalledStoreReceivesTheSwitches) {
    class MapStore : public framework::AudioPrefs::IStore {
    public:
        std::map<std::string, int, std::less<>> values;
        bool HasKey(std::string_view k) override { return values.count(k) > 0; }
        std::int32_t GetInt(std::string_view k, std::int32_t def) override {
            auto it = values.find(k);
            return it == values.end() ? def : it->second;
        }
        bool GetBool(std::string_view k, bool def) override { return HasKey(k) ? GetInt(k, 0) == 1 : def; }
        void SetBool(std::string_view k, bool v) override { values[std::string(k)] = v ? 1 : 0; }
    } store;
    framework::AudioPrefs::Install(&store);
    Music::SetEnabled(false, false);
    framework::Sound::SetEnabled(false);
    EXPECT_EQ(store.values,
              (std::map<std::string, int, std::less<>>{{"music_enabled", 0}, {"sound_enabled", 0}}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("music_enabled"));
    EXPECT_FALSE(Music::IsEnabled());
    framework::AudioPrefs::Reset();
    EXPECT_TRUE(Music::IsEnabled());
}

}  // namespace
