#include "client/ClientConfig.h"

#include "client/analytics/OrbalCenter.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/crypto/Crypto.h"
#include "engine/resources/ResourceLoader.h"

namespace client {

using framework::JObject;
using framework::JObjectPtr;
using framework::JTokenPtr;

namespace {
struct Statics {
    std::optional<ClientConfig::DESKey> keyOverride;
    std::function<std::optional<std::string>()> checkUpdateUrl;
    std::function<std::optional<std::string>()> feedbackUrl;
};
// The object is built on the first call, so the setters work even during static initialisation of
// other files.
Statics& S() {
    static Statics s;
    return s;
}
}  // namespace

ClientConfig::ClientConfig()
    : NativeConfig(std::make_shared<JObject>()),
      ServerConfig(std::make_shared<JObject>()),
      ThirdConfig(std::make_shared<JObject>()) {}

ClientConfig::~ClientConfig() {
    if (_configInited != 0) OrbalCenter::RemoveConfigInited(_configInited);
}

void ClientConfig::SetDESKey(std::optional<DESKey> key) {
    S().keyOverride = std::move(key);
}

// Only stores the sources; a configuration that already exists asks them at its next Update.
void ClientConfig::SetCenterUrlSource(std::function<std::optional<std::string>()> checkUpdate,
                                      std::function<std::optional<std::string>()> feedback) {
    S().checkUpdateUrl = std::move(checkUpdate);
    S().feedbackUrl = std::move(feedback);
}

void ClientConfig::ResetStatics() {
    S() = Statics{};
}

ClientConfig::DESKey ClientConfig::CurrentDESKey() {
    // An override wins without the packaged record being loaded.
    if (S().keyOverride) return *S().keyOverride;
    DESKey key;
    auto record = engine::ResourceLoader::Load("DESKey", engine::ResourceKind::Data);
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(record);
    if (!text) {
        engine::Log::Error("[ClientConfig] key record DESKey is missing");
        // The key is still empty here, and Decode turns it away by its length check.
        return key;
    }
    JObjectPtr obj = JObject::OptParse(text->text);
    key.key = (*obj)["key"]->OptString("");
    key.iv = (*obj)["iv"]->OptString("");
    return key;
}

std::optional<std::string> ClientConfig::Decode(std::string_view packed, const DESKey& key) {
    // DES takes an 8-byte key and CBC mode an 8-byte IV, so any other length ends here, before
    // decryption is tried.
    if (key.key.size() != 8 || key.iv.size() != 8) return std::nullopt;
    auto bytes = engine::Base64::Decode(packed);
    if (!bytes || bytes->empty()) return std::nullopt;
    return engine::Crypto::DesCbcDecrypt(*bytes, key.key, key.iv);
}

std::unique_ptr<ClientConfig> ClientConfig::Load() {
    auto config = std::make_unique<ClientConfig>();
    JObjectPtr data;
    auto text = engine::ResourceLoader::Load<engine::TextAsset>("ClientConfig");
    if (!text) {
        engine::Log::Error("[ClientConfig] resource ClientConfig is missing");
    } else if (auto plain = Decode(text->text, CurrentDESKey())) {
        data = JObject::OptParse(*plain, nullptr);
        if (!data) engine::Log::Error("[ClientConfig] ClientConfig is not a JSON object");
    } else {
        engine::Log::Error("[ClientConfig] ClientConfig does not decode");
    }
    // Missing, undecodable and non-object data all end as an empty object, so Load still returns a
    // configuration, with "", 0 and false in the start-up fields.
    if (!data) data = std::make_shared<JObject>();
    config->Set(*data);
    return config;
}

void ClientConfig::Set(const JObject& data) {
    Version = data["Version"]->OptString("");
    VersionCode = data["VersionCode"]->OptInt(0);
    TVMode = data["TVMode"]->OptBool(false);
    Log = data["Log"]->OptBool(false);
    ShowFPS = data["ShowFPS"]->OptBool(false);
    OrbalAppID = data["OrbalAppID"]->OptString("");
    if (_configInited == 0)
        _configInited =
            OrbalCenter::AddConfigInited([this](const JObjectPtr& config) { UpdateServerConfig(config); });
}

JTokenPtr ClientConfig::operator[](std::string_view name) const {
    // The order of this list is the priority. With share_url valid in ServerConfig and
    // NativeConfig but absent from ThirdConfig, the server's value is returned.
    for (const JObjectPtr& layer : {ThirdConfig, ServerConfig}) {
        JTokenPtr v = (*layer)[name];
        if (v && v->IsValid()) return v;
    }
    // Returned without a validity check, so that callers can chain an Opt call with their own
    // fallback on an absent key.
    return (*NativeConfig)[name];
}

void ClientConfig::Update() {
    const ClientConfig& self = *this;
    // The field's present value is the fallback, so a key held by no layer leaves what an earlier
    // Update set and doesn't bring back the initial value.
    auto readBool = [&](const char* key, bool& field) { field = self[key]->OptBool(field); };
    TypeName = self["TypeName"]->OptString(TypeName);
    readBool("CanAutoLogin", CanAutoLogin);
    readBool("SupportPay", SupportPay);
    readBool("SupportQuit", SupportQuit);
    readBool("SupportReview", SupportReview);
    readBool("UseZuno", UseZuno);
    ZunoAppID = self["ZunoAppID"]->OptString(ZunoAppID);
    readBool("IsVantolex", IsVantolex);
    readBool("IsConnectSNS", IsConnectSNS);
    readBool("SupportIAP", SupportIAP);
    readBool("SupportFeedback", SupportFeedback);
    readBool("SupportUserCenter", SupportUserCenter);
    readBool("SupportCDKey", SupportCDKey);
    readBool("SupportQRCode", SupportQRCode);
    readBool("SupportShare", SupportShare);
    readBool("SupportLeaderboard", SupportLeaderboard);
    readBool("SupportSNS", SupportSNS);
    readBool("SupportMoreGame", SupportMoreGame);
    readBool("SupportScan", SupportScan);
    // A source that is set replaces the URL even when it returns none; without a source the old
    // URL stays.
    if (S().checkUpdateUrl) CheckUpdateURL = S().checkUpdateUrl();
    if (S().feedbackUrl) FeedbackURL = S().feedbackUrl();
    ShareURL = self["share_url"]->OptString(ShareURL);
    AdHideTime = self["AdHideTime"]->GetArray();
}

void ClientConfig::UpdateLayer(JObjectPtr& layer, const JObjectPtr& config) {
    if (config) {
        layer->Merge(config);
        // The fields are refreshed before the subscribers run, so handlers read the new values. A
        // null config goes straight to the handlers.
        Update();
    }
    FireOnChange();
}

void ClientConfig::UpdateNativeConfig(const JObjectPtr& config) {
    UpdateLayer(NativeConfig, config);
}
void ClientConfig::UpdateServerConfig(const JObjectPtr& config) {
    UpdateLayer(ServerConfig, config);
}
void ClientConfig::UpdateThirdConfig(const JObjectPtr& config) {
    UpdateLayer(ThirdConfig, config);
}

JObjectPtr ClientConfig::ToJson() const {
    auto obj = std::make_shared<JObject>();
    obj->Add("TVMode", TVMode);
    obj->Add("Log", Log);
    obj->Add("ShowFPS", ShowFPS);
    obj->Add("OrbalAppID", OrbalAppID);
    return obj;
}

int ClientConfig::AddOnChange(std::function<void()> cb) {
    // Ids count up from 1 and aren't reused after removal. The map is sorted by id, so handlers
    // run in subscription order.
    _onChange[++_nextOnChange] = std::move(cb);
    return _nextOnChange;
}

void ClientConfig::RemoveOnChange(int id) {
    _onChange.erase(id);
}

void ClientConfig::FireOnChange() {
    // A handler may subscribe or unsubscribe others; this round sees the set it began with.
    auto handlers = _onChange;
    // A handler removed by an earlier one in this round is still called, so whatever it captures
    // must live until the round ends.
    for (auto& [id, fn] : handlers)
        if (fn) fn();
}

namespace {
const engine::ProcessState::Registration g_processReset("client::ClientConfig", &ClientConfig::ResetStatics);
}

}  // namespace client
