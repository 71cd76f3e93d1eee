#include "framework/security/AESKey.h"

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/json/JToken.h"

namespace framework {
namespace {

std::optional<std::string> LoadThroughResources(std::string_view name) {
    auto asset = std::dynamic_pointer_cast<engine::TextAsset>(
        engine::ResourceLoader::Load(name, engine::ResourceKind::Data));
    if (!asset) return std::nullopt;
    return asset->text;
}

struct State {
    AESKey::Loader loader = LoadThroughResources;
    std::optional<AESKey> override;
    std::optional<AESKey> cached;  // the record once it has been read; a failure is not kept
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void AESKey::SetLoader(Loader loader) {
    // Calling an empty std::function throws, so an empty loader selects the default one instead.
    S().loader = loader ? std::move(loader) : LoadThroughResources;
    // Makes the next Current() read through the new loader; an override still wins over it.
    S().cached.reset();
}

void AESKey::SetOverride(std::optional<AESKey> value) {
    S().override = std::move(value);
}

std::optional<AESKey> AESKey::Current() {
    State& s = S();
    if (s.override) return s.override;
    if (!s.cached) {
        std::optional<std::string> text = s.loader(DEFAULT_NAME);
        JObjectPtr record = text ? JObject::OptParse(*text, nullptr) : nullptr;
        JTokenPtr key = record ? (*record)["key"] : nullptr;
        JTokenPtr iv = record ? (*record)["iv"] : nullptr;
        if (key && iv && key->IsString() && iv->IsString()) {
            s.cached = AESKey{key->AsString(), iv->AsString()};
        } else {
            engine::Log::Error(std::string("AESKey: the \"") + DEFAULT_NAME +
                               "\" record is missing or malformed");
        }
    }
    return s.cached;
}

std::string AESKey::DefaultKey() {
    auto k = Current();
    return k ? k->key : std::string();
}

std::string AESKey::DefaultIV() {
    auto k = Current();
    return k ? k->iv : std::string();
}

void AESKey::Reset() {
    S() = State();
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::AESKey", &AESKey::Reset);
}

}  // namespace framework
