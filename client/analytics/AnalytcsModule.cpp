#include "client/analytics/AnalytcsModule.h"

#include <memory>
#include <type_traits>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/ServiceBases.h"
#include "client/analytics/OrbalCenter.h"
#include "client/iap/IAPModule.h"
#include "client/native/NativeModule.h"
#include "client/update/UpdateManager.h"
#include "engine/ProcessState.h"

namespace client {

namespace {

std::function<int()>& PatchSource() {
    static std::function<int()> source;
    return source;
}

NativeModule* Native() {
    Client* c = Client::Ins();
    return c ? c->Native : nullptr;
}

// The identity the centre reports, asked of the live client and host each time.
class ClientOrbalConfig final : public OrbalConfig {
public:
    std::string AppID() const override {
        Client* c = Client::Ins();
        return c && c->Config ? c->Config->OrbalAppID : _appId;
    }
    std::string UDID() const override {
        NativeModule* n = Native();
        return n ? n->GetDeviceID() : std::string();
    }
    std::string PkgType() const override {
        NativeModule* n = Native();
        return n ? n->GetPkgType() : std::string();
    }
    std::string PkgVersion() const override {
        Client* c = Client::Ins();
        const int code = c && c->Config ? c->Config->VersionCode : 0;
        return std::to_string(code) + "." + std::to_string(AnalytcsModule::PatchVersionCode());
    }
    framework::JObjectPtr DeviceInfo() const override {
        NativeModule* n = Native();
        return n ? n->GetDeviceInfo() : std::make_shared<framework::JObject>();
    }

    // Kept for a centre that outlives the client (a restart in progress).
    std::string _appId;
};

// The purchase module's order requests, sent through the centre; every request object carries
// the identity members "appId", "pkgType", "udid" and "uid".
class CentreOrders final : public IAPBackend {
public:
    explicit CentreOrders(std::shared_ptr<const ClientOrbalConfig> config) : _config(std::move(config)) {}
    void Request(const std::string& name, framework::JObjectPtr members,
                 std::function<void(framework::JTokenPtr)> done) override {
        auto params = members ? members->Copy()->AsObject() : std::make_shared<framework::JObject>();
        params->Set("appId", _config->AppID());
        params->Set("pkgType", _config->PkgType());
        params->Set("udid", _config->UDID());
        params->Set("uid", OrbalCenter::CurUid());
        OrbalCenter::RequestAPI(name, params,
                                [done = std::move(done)](const std::optional<std::string>& transportError,
                                                         const std::optional<std::string>& serviceError,
                                                         const framework::JTokenPtr& payload) {
                                    if (!done) return;
                                    done(transportError || serviceError ? nullptr : payload);
                                });
    }
    std::string Uid() override { return OrbalCenter::CurUid(); }

private:
    std::shared_ptr<const ClientOrbalConfig> _config;
};

ReportValue ToReport(const StatValue& v) {
    return std::visit(
        [](const auto& x) -> ReportValue {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return x;
            } else if constexpr (std::is_same_v<T, bool>) {
                return std::string(x ? "True" : "False");
            } else if constexpr (std::is_same_v<T, engine::decimal>) {
                return ReportNumberText{x.ToString()};
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return x;
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return x;
            } else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t>) {
                return static_cast<std::int64_t>(x);
            } else {
                return static_cast<std::int32_t>(x);
            }
        },
        v);
}

}  // namespace

void AnalytcsModule::Init(InitCallback cb) {
    NativeModule* native = Native();
    if (native) native->RequestTracking([](NativeAnswer) {});
    auto config = std::make_shared<ClientOrbalConfig>();
    if (Client* c = Client::Ins(); c && c->Config) config->_appId = c->Config->OrbalAppID;
    OrbalCenter::Init(config);
    SetAccount(native ? native->GetDeviceID() : std::string(), "none");
    // With a centre the purchase module's orders go to it; without one it sells the packaged list.
    if (Client* c = Client::Ins();
        c && c->IAP && !c->IAP->Backend() && !ServiceBases::Current().center.empty())
        c->IAP->SetBackend(std::make_unique<CentreOrders>(config));
    if (cb) cb();
}

void AnalytcsModule::Event(const std::string& id, const std::optional<std::string>&,
                           const std::optional<StatParams>& param) {
    NativeModule* native = Native();
    if (!native) return;
    std::optional<ReportParams> map;
    if (param) {
        map.emplace();
        for (const auto& [key, value] : *param) (*map)[key] = ToReport(value);
    }
    native->ReportEvent(id, map);
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) {
    OrbalCenter::SetAccount(id, name);
    // The feedback address carries the account.
    if (Client* c = Client::Ins(); c && c->Config) c->Config->FeedbackURL = OrbalCenter::FeedBackURL();
}

void AnalytcsModule::SetValid() {
    OrbalCenter::SetValid();
}

void AnalytcsModule::SetPatchVersionSource(std::function<int()> source) {
    PatchSource() = std::move(source);
}

int AnalytcsModule::PatchVersionCode() {
    if (PatchSource()) return PatchSource()();
    const UpdateManager* update = UpdateManager::Current();
    return update ? update->PatchVersionCode() : -1;
}

void AnalytcsModule::ResetStatics() {
    PatchSource() = nullptr;
}

namespace {
const engine::ProcessState::Registration g_processReset("client::AnalytcsModule",
                                                        &AnalytcsModule::ResetStatics);
}

}  // namespace client
