#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Mixer channels 0 .. MAX_CHANNELS-1 belong to opened channels; the one-shot pool follows.
constexpr int MAX_CHANNELS = 16;

// Owns its chunk: the samples are freed with the last reference to the clip, so channels and
// voices hold a reference to what they play.
class MixerClip : public AudioClip {
public:
    Mix_Chunk* chunk = nullptr;
    ~MixerClip() override {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// Gives null for a null clip, or for one made by another backend, and callers then do nothing.
Mix_Chunk* ChunkOf(const AudioClipPtr& clip) {
    auto* mixer = dynamic_cast<MixerClip*>(clip.get());
    return mixer ? mixer->chunk : nullptr;
}

// Cuts a RIFF/WAVE chunk that claims more bytes than the file holds down to the bytes present.
// SDL sizes its buffer from the claim before it notices the truncation, so a 68-byte file asking
// for 4 GB would allocate that much. Returns whether a chunk was cut.
bool ClampWaveChunks(std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    size_t at = 12;
    while (bytes.size() - at >= 8) {
        auto* p = reinterpret_cast<unsigned char*>(bytes.data() + at + 4);
        const std::uint64_t size = std::uint64_t(p[0]) | std::uint64_t(p[1]) << 8 |
                                   std::uint64_t(p[2]) << 16 | std::uint64_t(p[3]) << 24;
        const size_t left = bytes.size() - at - 8;
        if (size > left) {
            for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(left >> (8 * k));
            return true;
        }
        at += 8 + size_t(size) + (size & 1);  // chunks are padded to an even length
        if (at > bytes.size()) break;         // the last pad byte may be missing
    }
    return false;
}

int MixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudioBackend::Channel {
    std::string name;
    int mix = -1;
    AudioClipPtr clip;
    float volume = 1.0f;
    bool muted = false;
};

struct MixerAudioBackend::Voice {
    int mix = -1;
    // The channel that started the one-shot, or -1 when none does; it can remain set after the
    // sound has ended.
    AudioChannelId owner = -1;
    float scale = 1.0f;
    AudioClipPtr clip;
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio subsystem (") + SDL_GetError() + "); sound is off");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("audio: no audio device (") + Mix_GetError() + "); sound is off");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(MAX_CHANNELS + ONE_SHOT_VOICES);
    Mix_ReserveChannels(MAX_CHANNELS);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    for (int i = 0; i < ONE_SHOT_VOICES; ++i)
        backend->_voices.push_back(Voice{MAX_CHANNELS + i, -1, 1.0f, nullptr});
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops first, then the clip references go while the mixer is still open, since
    // dropping the last one frees a chunk through it.
    Mix_HaltChannel(-1);
    _voices.clear();
    _channels.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipPtr MixerAudioBackend::LoadClip(const std::string& file) {
    std::string bytes;
    if (std::ifstream in{file, std::ios::binary}) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        Log::Warning("audio clip " + file + " cannot be loaded: cannot open the file");
        return nullptr;
    }
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) {
        Log::Warning("audio clip " + file + " cannot be loaded: larger than 2 GB");
        return nullptr;
    }
    if (ClampWaveChunks(bytes))
        Log::Warning("audio clip " + file + " is truncated; the bytes present are used");
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) {
        Log::Warning("audio clip " + file + " cannot be loaded: " + Mix_GetError());
        return nullptr;
    }
    auto clip = std::make_shared<MixerClip>();
    clip->chunk = chunk;
    clip->file = file;
    clip->name = std::filesystem::path(file).stem().string();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
        int bytes = SDL_AUDIO_BITSIZE(format) / 8;
        clip->length = float(chunk->alen) / float(freq * channels * std::max(1, bytes));
    }
    return clip;
}

AudioChannelId MixerAudioBackend::OpenChannel(const std::string& name) {
    if (int(_channels.size()) >= MAX_CHANNELS) {
        Log::Warning("audio: too many channels; \"" + name + "\" is silent");
        // Find rejects -1, so later calls with this id have no effect.
        return -1;
    }
    auto c = std::make_unique<Channel>();
    c->name = name;
    c->mix = int(_channels.size());
    _channels.push_back(std::move(c));
    ApplyVolume(AudioChannelId(_channels.size() - 1));
    return AudioChannelId(_channels.size() - 1);
}

MixerAudioBackend::Channel* MixerAudioBackend::Find(AudioChannelId id) {
    return id >= 0 && size_t(id) < _channels.size() ? _channels[size_t(id)].get() : nullptr;
}

const MixerAudioBackend::Channel* MixerAudioBackend::Find(AudioChannelId id) const {
    return id >= 0 && size_t(id) < _channels.size() ? _channels[size_t(id)].get() : nullptr;
}

// Mute is applied as zero output and the stored volume survives it. A one-shot multiplies in its
// scale: volume 0.5 with scale 0.5 is 0.25, or 32 for the mixer.
void MixerAudioBackend::ApplyVolume(AudioChannelId id) {
    Channel* c = Find(id);
    if (!c) return;
    float v = c->muted ? 0.0f : c->volume;
    Mix_Volume(c->mix, MixVolume(v));
    for (auto& voice : _voices) {
        if (voice.owner == id && Mix_Playing(voice.mix)) Mix_Volume(voice.mix, MixVolume(v * voice.scale));
    }
}

void MixerAudioBackend::Play(AudioChannelId channel, const AudioClipPtr& clip, bool loop) {
    Channel* c = Find(channel);
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!c || !chunk) return;
    // Halted before the clip is replaced, because the assignment may release the last reference to
    // the old chunk.
    Mix_HaltChannel(c->mix);
    c->clip = clip;
    if (Mix_PlayChannel(c->mix, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play " + clip->name + ": " + Mix_GetError());
        return;
    }
    ApplyVolume(channel);
}

void MixerAudioBackend::PlayOneShot(AudioChannelId channel, const AudioClipPtr& clip, float volumeScale) {
    Channel* c = Find(channel);
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!c || !chunk) return;
    Voice* free = nullptr;
    for (auto& voice : _voices) {
        // A paused voice still counts as playing, so it is not taken over.
        if (!Mix_Playing(voice.mix)) {
            free = &voice;
            break;
        }
    }
    if (!free) return;  // every voice busy: the effect is dropped, as on a saturated device
    free->owner = channel;
    free->scale = std::clamp(volumeScale, 0.0f, 1.0f);
    // Keeps the samples alive while they sound; the reference stays until the voice is reused or
    // the backend is destroyed.
    free->clip = clip;
    // Set before playback starts, so the effect does not begin at the level left by the voice's
    // previous use.
    Mix_Volume(free->mix, MixVolume((c->muted ? 0.0f : c->volume) * free->scale));
    if (Mix_PlayChannel(free->mix, chunk, 0) < 0) free->owner = -1;
}

// The channel's clip is kept, so Clip still returns it. Voices lose their owner and no longer
// follow this channel.
void MixerAudioBackend::Stop(AudioChannelId channel) {
    Channel* c = Find(channel);
    if (!c) return;
    Mix_HaltChannel(c->mix);
    for (auto& voice : _voices) {
        if (voice.owner == channel) {
            Mix_HaltChannel(voice.mix);
            voice.owner = -1;
        }
    }
}

void MixerAudioBackend::Pause(AudioChannelId channel) {
    Channel* c = Find(channel);
    if (!c) return;
    Mix_Pause(c->mix);
    for (auto& voice : _voices) {
        if (voice.owner == channel) Mix_Pause(voice.mix);
    }
}

void MixerAudioBackend::Resume(AudioChannelId channel) {
    Channel* c = Find(channel);
    if (!c) return;
    Mix_Resume(c->mix);
    for (auto& voice : _voices) {
        if (voice.owner == channel) Mix_Resume(voice.mix);
    }
}

void MixerAudioBackend::SetVolume(AudioChannelId channel, float volume) {
    Channel* c = Find(channel);
    if (!c) return;
    c->volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume(channel);
}

float MixerAudioBackend::Volume(AudioChannelId channel) const {
    const Channel* c = Find(channel);
    return c ? c->volume : 0.0f;
}

void MixerAudioBackend::SetMuted(AudioChannelId channel, bool muted) {
    Channel* c = Find(channel);
    if (!c) return;
    c->muted = muted;
    ApplyVolume(channel);
}

bool MixerAudioBackend::Muted(AudioChannelId channel) const {
    const Channel* c = Find(channel);
    return c && c->muted;
}

// The mixer reports a paused channel as playing, which gives the result the interface promises.
bool MixerAudioBackend::IsPlaying(AudioChannelId channel) const {
    const Channel* c = Find(channel);
    return c && Mix_Playing(c->mix) != 0;
}

AudioClipPtr MixerAudioBackend::Clip(AudioChannelId channel) const {
    const Channel* c = Find(channel);
    return c ? c->clip : nullptr;
}

}  // namespace engine
