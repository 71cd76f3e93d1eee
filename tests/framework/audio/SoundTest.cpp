#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/audio/AutoAudioBtn.h"
#include "framework/audio/MusicButton.h"
#include "framework/audio/MyButton.h"
#include "tests/framework/audio/AudioTestSupport.h"

using namespace audiotest;
using framework::Music;
using framework::Sound;

namespace {

// Gives each test a started sound player and an empty record list, so the first record a test sees
// comes from its own call.
class Effects : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        sound = MakeSound();
        Frame();  // Start
        backend.TakeRecords();
    }
    Sound* sound = nullptr;
};

TEST_F(Effects, EachEffectPlaysItsClipAsAOneShotAtTheGivenVolume) {
    const std::pair<Sound::Others, const char*> effects[] = {
        {Sound::Others::Goal, "Goal"},         {Sound::Others::Merge, "Merge"},
        {Sound::Others::Return, "Return"},     {Sound::Others::Start, "Start"},
        {Sound::Others::Unswap, "Unswap"},     {Sound::Others::Buy, "Buy"},
        {Sound::Others::MergeNew, "MergeNew"}, {Sound::Others::LevelUp, "LevelUp"},
        {Sound::Others::Run, "Run"},
    };
    for (auto [type, clip] : effects) {
        SCOPED_TRACE(clip);
        sound->Play(type, 0.5f);
        auto seen = backend.TakeRecords();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], (engine::AudioRecord{Action::SetVolume, "effects", "", 0.5f}));
        EXPECT_EQ(seen[1].action, Action::PlayOneShot);
        EXPECT_EQ(seen[1].channel, "effects");
        EXPECT_EQ(seen[1].clip, clip);
    }
}

TEST_F(Effects, SoundsOffMutesBothChannelsAndEffectsStillPlaySilently) {
    Sound::SetEnabled(false);
    EXPECT_TRUE(backend.Muted(sound->audioSource->Channel()));
    EXPECT_TRUE(backend.Muted(sound->loopAudioSource->Channel()));
    backend.TakeRecords();
    // Muting does not skip the call: both clips still reach the backend, the first as a one-shot
    // and the second on the loop channel.
    sound->Play(Sound::Others::Merge);
    sound->PlayLooping(Sound::Others::Run);
    EXPECT_EQ(backend.PlayedClips(), (std::vector<std::string>{"Merge", "Run"}));
    Sound::SetEnabled(true);
    EXPECT_FALSE(backend.Muted(sound->audioSource->Channel()));
    EXPECT_FALSE(backend.Muted(sound->loopAudioSource->Channel()));
}

TEST_F(Effects, ASoundPlayerMadeWhileSoundsAreOffStartsMuted) {
    Sound::SetEnabled(false);
    // No frame runs between making this player and the checks, so the mute must already be applied
    // when MakeSound returns and cannot wait for the component's start.
    Sound* other = MakeSound();
    EXPECT_TRUE(backend.Muted(other->audioSource->Channel()));
    EXPECT_TRUE(backend.Muted(other->loopAudioSource->Channel()));
}

TEST_F(Effects, LoopingChannelPlaysStopsAndPausesAroundAnAdvertisement) {
    auto* music = MakeMusic();
    music->Play(Music::Type::MainMusic);
    Advance(0.6f);
    sound->PlayLooping(Sound::Others::Run, 0.7f);
    backend.TakeRecords();
    sound->ADStart();
    sound->ADFinish();
    sound->StopLooping();
    auto seen = backend.TakeRecords();
    std::vector<engine::AudioRecord> expected = {{Action::Pause, "loop", "", 0.0f},
                                                 {Action::Resume, "loop", "", 0.0f},
                                                 {Action::Stop, "loop", "", 0.0f}};
    EXPECT_EQ(seen, expected);  // the music channel is left alone
    EXPECT_TRUE(music->audioSource->isPlaying());
}

TEST_F(Effects, AnotherChannelIsStartedOnlyWhileSoundsAreOn) {
    auto* extra = engine::Node::Create("Jingle")->AddComponent<framework::AudioSource>();
    extra->channelName = "jingle";
    extra->clip = Clip("Start");
    // The off case comes first. Stop clears whatever the previous pass left playing, so isPlaying
    // reflects this pass's Play alone.
    for (bool on : {false, true}) {
        Sound::SetEnabled(on);
        extra->Stop();
        sound->Play(extra);
        EXPECT_EQ(extra->isPlaying(), on);
    }
}

// Buttons on one canvas-less object each: pressed with Button::Click.
class Buttons : public Effects {
protected:
    // Builds an object with a Button and a T on it. The Button goes on first so that it is already
    // there when T starts and makes its hook.
    template <class T>
    T* Make(engine::Node* parent = nullptr) {
        engine::Node* n = engine::Node::Create("Btn", parent);
        n->AddComponent<engine::Button>();
        return n->AddComponent<T>();
    }
    // Takes the one-shots since the last call as "channel:clip", for example "effects:Click". It
    // empties the backend's records, so calling it twice in a row gives nothing the second time.
    std::vector<std::string> Clicks() {
        std::vector<std::string> out;
        for (auto& r : backend.TakeRecords())
            if (r.action == Action::PlayOneShot) out.push_back(r.channel + ":" + r.clip);
        return out;
    }
};

TEST_F(Buttons, EveryPressOfATemplateButtonOrAnAudioButtonPlaysTheClick) {
    auto* my = Make<framework::MyButton>();
    auto* autoBtn = Make<framework::AutoAudioBtn>();
    engine::Node* t = engine::Node::Create("Toggle");
    auto* toggle = t->AddComponent<engine::Toggle>();
    t->AddComponent<framework::AutoAudioBtn>();
    Frame();  // hooks are made when the components start
    backend.TakeRecords();
    my->GetComponent<engine::Button>()->Click();
    my->GetComponent<engine::Button>()->Click();
    autoBtn->GetComponent<engine::Button>()->Click();
    // Setting the opposite of the current value makes this a real change whatever state the toggle
    // starts in.
    toggle->SetIsOn(!toggle->isOn());
    // Four clicks: two from the template button, one from the audio button and one from the
    // toggle. Two presses in a row must both be heard.
    EXPECT_EQ(Clicks(), std::vector<std::string>(4, "effects:Click"));
}

TEST_F(Buttons, SettingsTogglesShowAndFlipTheirStoredSwitch) {
    struct Case {
        framework::MusicType type;
        bool storedOn;
    };
    for (Case c : {Case{framework::MusicType::Sound, true}, Case{framework::MusicType::Sound, false},
                   Case{framework::MusicType::Music, true}, Case{framework::MusicType::Music, false}}) {
        SCOPED_TRACE(std::string(c.type == framework::MusicType::Sound ? "sound " : "music ") +
                     (c.storedOn ? "on" : "off"));
        Sound::SetEnabled(true);
        Music::SetEnabled(true, false);
        auto readSwitch = [&] {
            return c.type == framework::MusicType::Sound ? Sound::IsEnabled() : Music::IsEnabled();
        };
        if (c.type == framework::MusicType::Sound)
            Sound::SetEnabled(c.storedOn);
        else
            Music::SetEnabled(c.storedOn, false);
        engine::Node* root = engine::Node::Create("Setting");
        auto* btn = Make<framework::MusicButton>(root);
        btn->type = c.type;
        btn->activeObj = engine::Node::Create("On", root);
        btn->unActiveObj = engine::Node::Create("Off", root);
        Frame();
        EXPECT_EQ(btn->isOn(), c.storedOn);
        EXPECT_EQ(btn->activeObj->activeSelf(), c.storedOn);
        EXPECT_EQ(btn->unActiveObj->activeSelf(), !c.storedOn);
        backend.TakeRecords();
        btn->GetComponent<engine::Button>()->Click();
        EXPECT_EQ(btn->isOn(), !c.storedOn);
        EXPECT_EQ(readSwitch(), !c.storedOn);
        EXPECT_EQ(btn->activeObj->activeSelf(), !c.storedOn);
        EXPECT_EQ(btn->unActiveObj->activeSelf(), c.storedOn);
        // The click sound comes first, before the switch changes (and so is heard when turning sounds off).
        auto seen = backend.Records();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].action, Action::PlayOneShot);
        EXPECT_EQ(seen[0].clip, "Click");
        engine::Destroy(root);
        Frame();
    }
}

TEST_F(Buttons, TheMusicToggleAppliesTheSwitchToThePlayingMusic) {
    auto* music = MakeMusic();
    music->Play(Music::Type::MainMusic);
    Advance(0.6f);
    // This button has no indicator objects, so it also covers pressing a toggle that has nothing
    // to show or hide.
    auto* btn = Make<framework::MusicButton>();
    btn->type = framework::MusicType::Music;
    Frame();
    btn->GetComponent<engine::Button>()->Click();
    // Checked without advancing: switching off stops the track at once, while switching back on is
    // given 0.6 s before the check.
    EXPECT_FALSE(music->audioSource->isPlaying());
    btn->GetComponent<engine::Button>()->Click();
    Advance(0.6f);
    EXPECT_TRUE(music->audioSource->isPlaying());
}

}  // namespace
