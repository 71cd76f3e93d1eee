#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Writes a mono 16-bit PCM WAV of a sine tone.
void WriteWav(const std::string& file, double seconds, int rate = 22050) {
    // The fraction is cut off: 0.1 seconds at 22050 Hz gives 2205 samples, or 4410 data bytes.
    const uint32_t samples = uint32_t(seconds * rate);
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = int16_t(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the fmt chunk and
    // 8 for the data header make 36, so 2205 samples give 4446.
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, uint32_t(rate));
    // Bytes per second, then below it bytes per sample frame and bits per sample; all three must
    // agree with mono 16-bit data.
    u32(o, uint32_t(rate) * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    o.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(samples * 2));
}

using A = AudioRecord::Action;

// SDL keeps process-lifetime state once a subsystem started; shutting SDL down after the suite
// returns it, so leak checks see only the code under test.
class SdlShutdown : public ::testing::Environment {
public:
    void TearDown() override { SDL_Quit(); }
};
// The variable exists only so that registration runs during static initialization, before the
// tests start. GoogleTest takes ownership of the environment and deletes it.
const auto* const sdlShutdown = ::testing::AddGlobalTestEnvironment(new SdlShutdown);

}  // namespace

TEST(NullAudioBackendTest, KeepsChannelStateAndRecordsRequestsInOrder) {
    testsupport::TempDir dir;
    WriteWav(dir.Str() + "/Merge.wav", 0.1);
    WriteWav(dir.Str() + "/MainMusic.wav", 0.1);
    NullAudioBackend audio;
    audio.SetRecording(true);
    auto merge = audio.LoadClip(dir.Str() + "/Merge.wav");
    auto music = audio.LoadClip(dir.Str() + "/MainMusic.wav");
    ASSERT_TRUE(merge && music);
    EXPECT_EQ(merge->name, "Merge");
    AudioChannelId m = audio.OpenChannel("music"), fx = audio.OpenChannel("effects");
    EXPECT_NE(m, fx);

    audio.Play(m, music, true);
    audio.SetVolume(m, 1.7f);  // clamped
    audio.SetMuted(fx, true);
    audio.PlayOneShot(fx, merge, 0.5f);  // muted channels still play, silently
    audio.Pause(m);
    EXPECT_TRUE(audio.IsPlaying(m));
    audio.Resume(m);
    audio.Stop(m);
    audio.PlayOneShot(fx, nullptr);  // ignored
    audio.Play(42, music, false);    // unknown channel: ignored

    const std::vector<AudioRecord> expected = {
        {A::Play, "music", "MainMusic", 1.0f, true, false},
        {A::SetVolume, "music", "", 1.0f, false, false},
        {A::SetMuted, "effects", "", 1.0f, false, true},
        {A::PlayOneShot, "effects", "Merge", 0.5f, false, true},
        {A::Pause, "music", "", 0.0f, false, false},
        {A::Resume, "music", "", 0.0f, false, false},
        {A::Stop, "music", "", 0.0f, false, false},
    };
    EXPECT_EQ(audio.Records(), expected);
    EXPECT_EQ(audio.PlayedClips(), (std::vector<std::string>{"MainMusic", "Merge"}));
    EXPECT_FALSE(audio.IsPlaying(m));
    EXPECT_EQ(audio.Clip(m), music);
    EXPECT_FLOAT_EQ(audio.Volume(m), 1.0f);
    EXPECT_TRUE(audio.Muted(fx));

    EXPECT_EQ(audio.TakeRecords().size(), expected.size());
    EXPECT_TRUE(audio.Records().empty());
    audio.SetVolume(m, -3.0f);
    EXPECT_FLOAT_EQ(audio.Volume(m), 0.0f);
}

TEST(NullAudioBackendTest, RecordsOnlyWhenAskedAndAtMostTheBound) {
    testsupport::TempDir dir;
    WriteWav(dir.Str() + "/Merge.wav", 0.1);
    NullAudioBackend audio;
    auto merge = audio.LoadClip(dir.Str() + "/Merge.wav");
    ASSERT_TRUE(merge);
    AudioChannelId fx = audio.OpenChannel("effects");
    struct Step {
        bool recording;
        size_t requests;
        size_t wantRecords;
        size_t wantDropped;
    } steps[] = {
        {false, 100, 0, 0},  // nobody asked: nothing kept
        {true, NullAudioBackend::MAX_RECORDS + 7, NullAudioBackend::MAX_RECORDS, 7},
    };
    for (const auto& st : steps) {
        audio.SetRecording(st.recording);
        for (size_t i = 0; i < st.requests; ++i) audio.PlayOneShot(fx, merge);
        EXPECT_EQ(audio.Records().size(), st.wantRecords) << st.recording;
        EXPECT_EQ(audio.DroppedRecords(), st.wantDropped) << st.recording;
    }
    EXPECT_EQ(audio.TakeRecords().size(), NullAudioBackend::MAX_RECORDS);
    EXPECT_EQ(audio.DroppedRecords(), 0u) << "taking starts the count again";
    audio.PlayOneShot(fx, merge);
    EXPECT_EQ(audio.PlayedClips(), std::vector<std::string>{"Merge"}) << "room again once taken";
}

TEST(NullAudioBackendTest, MissingClipIsNullWithAWarning) {
    NullAudioBackend audio;
    LogCapture log;
    EXPECT_EQ(audio.LoadClip("/nonexistent/Goal.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Goal.wav"));
}

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open, since SDL picks its driver when audio starts. The final 0 keeps a
        // driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio = MixerAudioBackend::Open();
        // A skip in SetUp also keeps the test body from running, so the tests can use audio
        // without a null check.
        if (!audio) GTEST_SKIP() << "no audio device, not even the dummy driver";
        WriteWav(dir.Str() + "/Run.wav", 0.5);
    }
    testsupport::TempDir dir;
    // Declared after dir, so the backend is destroyed before the folder object.
    std::unique_ptr<MixerAudioBackend> audio;
};

TEST_F(MixerAudioBackendTest, DecodesPlaysLoopsAndStops) {
    auto clip = audio->LoadClip(dir.Str() + "/Run.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Run");
    EXPECT_NEAR(clip->length, 0.5f, 0.01f);
    AudioChannelId loop = audio->OpenChannel("loop"), fx = audio->OpenChannel("effects");
    EXPECT_FALSE(audio->IsPlaying(loop));
    audio->Play(loop, clip, true);
    EXPECT_TRUE(audio->IsPlaying(loop));
    EXPECT_EQ(audio->Clip(loop), clip);
    audio->Pause(loop);
    EXPECT_TRUE(audio->IsPlaying(loop));  // paused still counts as playing
    audio->Resume(loop);
    audio->PlayOneShot(fx, clip, 0.3f);
    EXPECT_FALSE(audio->IsPlaying(fx));  // one-shots are not the channel's clip
    audio->SetMuted(loop, true);
    EXPECT_TRUE(audio->IsPlaying(loop));  // muted keeps playing
    audio->SetVolume(loop, 0.25f);
    EXPECT_FLOAT_EQ(audio->Volume(loop), 0.25f);
    audio->Stop(loop);
    EXPECT_FALSE(audio->IsPlaying(loop));
}

TEST_F(MixerAudioBackendTest, UndecodableFileIsNullWithAWarning) {
    std::string bad = dir.Str() + "/Bad.wav";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadClip reads it.
    std::ofstream(bad) << "not a sound";
    LogCapture log;
    EXPECT_EQ(audio->LoadClip(bad), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bad.wav"));
    AudioChannelId c = audio->OpenChannel("effects");
    audio->Play(c, nullptr, false);
    EXPECT_FALSE(audio->IsPlaying(c));
}

// Largest single allocation SDL made while installed; SDL's own functions do the work.
struct SdlAllocationProbe {
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline size_t largest = 0;
    SdlAllocationProbe() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest = 0;
        SDL_SetMemoryFunctions([](size_t n) { return malloc_(Seen(n)); },
                               [](size_t n, size_t size) { return calloc_(n, Seen(n * size)); },
                               [](void* p, size_t n) { return realloc_(p, Seen(n)); },
                               [](void* p) { free_(p); });
    }
    ~SdlAllocationProbe() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    static size_t Seen(size_t n) {
        largest = std::max(largest, n);
        return n;
    }
};

// A chunk claiming more bytes than the file holds is cut to the bytes present before SDL sizes a
// buffer from it; padded odd-length chunks before the data are walked over.
TEST_F(MixerAudioBackendTest, WaveChunkRunningPastTheEndIsCutToTheFile) {
    std::string good;
    {
        std::ifstream in(dir.Str() + "/Run.wav", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(good.size(), 44u);
    auto withDataSize = [](std::string w, size_t at, uint32_t size) {
        std::memcpy(w.data() + at, &size, 4);
        return w;
    };
    std::string listed = good;  // a 3-byte LIST chunk and its pad byte between fmt and data
    listed.insert(36, std::string("LIST\x03\0\0\0abc\0", 12));
    listed = withDataSize(listed, 4, uint32_t(listed.size() - 8));
    struct Case {
        const char* name;
        std::string bytes;
        bool truncated;
    } cases[] = {
        {"Whole", good, false},
        {"OddChunk", listed, false},
        {"Huge", withDataSize(good, 40, 0xFF000000u), true},
        {"HugeAfterOddChunk", withDataSize(listed, 52, 0xFFFFFFF0u), true},
        {"OneByteShort", withDataSize(good, 40, uint32_t(good.size() - 44 + 2)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.Str() + "/" + c.name + ".wav";
        std::ofstream(file, std::ios::binary) << c.bytes;
        LogCapture log;
        AudioClipPtr clip;
        {
            SdlAllocationProbe probe;
            clip = audio->LoadClip(file);
            EXPECT_LT(SdlAllocationProbe::largest, 16 * good.size());
        }
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length, 0.5f, 0.01f);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "truncated"), c.truncated);
    }
}

TEST(AudioClipDecoderTest, ResourceLoadsYieldClipsOfTheBackend) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Sound");
    WriteWav((dir.Path() / "Sound" / "Goal.wav").string(), 0.1);
    ResourceLoader::Reset();
    ResourceLoader::SetPackagedRoot(dir.Str());
    NullAudioBackend audio;
    audio.SetRecording(true);
    InstallAudioClipDecoder(audio);
    auto clip = ResourceLoader::Load<AudioClip>("Sound/Goal");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Goal");
    EXPECT_EQ(clip->path, "Sound/Goal");
    EXPECT_EQ(ResourceLoader::Load<AudioClip>("Sound/Missing"), nullptr);
    AudioChannelId fx = audio.OpenChannel("effects");
    audio.PlayOneShot(fx, clip);
    EXPECT_EQ(audio.PlayedClips(), std::vector<std::string>{"Goal"});
    ResourceLoader::Reset();
}
