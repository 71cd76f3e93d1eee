#include "framework/audio/AudioPrefs.h"

#include "engine/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"

namespace framework {

namespace {

class EngineStore final : public AudioPrefs::IStore {
public:
    bool HasKey(std::string_view key) override { return engine::PlayerPrefs::HasKey(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t def) override {
        return engine::PlayerPrefs::GetInt(key, def);
    }
    bool GetBool(std::string_view key, bool def) override {
        if (!HasKey(key)) return def;
        return GetInt(key, 0) == 1;
    }
    void SetBool(std::string_view key, bool value) override {
        engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
    }
};

EngineStore g_engineStore;
AudioPrefs::IStore* g_store = nullptr;

}  // namespace

void AudioPrefs::Install(IStore* store) {
    g_store = store;
}

AudioPrefs::IStore& AudioPrefs::Store() {
    return g_store ? *g_store : g_engineStore;
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::AudioPrefs", &AudioPrefs::Reset);
}

}  // namespace framework
