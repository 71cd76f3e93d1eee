#include "client/native/NativeModule.h"

#include <charconv>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <type_traits>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/Defines.h"
#include "client/login/LoginModule.h"
#include "client/native/AndroidDelegate.h"
#include "client/native/DeviceIdStore.h"
#include "client/native/NativeFuncTable.h"
#include "client/native/QRCodeDialog.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"

namespace client {

namespace {

// State behind the static methods, used without a lock and so only from the main thread; the queue
// for other threads lives apart with its own mutex.
struct Statics {
    std::shared_ptr<NativeHost> host;
    std::string packageId = "com.hangar.merge";
    bool instanceKnown = false;
    std::string nativeClass;
    std::string deviceId;
    std::function<std::string()> deviceSource;
};

Statics& S() {
    static Statics s;
    return s;
}

std::mutex& QueueMutex() {
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}

std::string MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    return "unknown-device";
}

constexpr const char* ZERO_ID = "00000000-0000-0000-0000-000000000000";

// The client is looked up when a task comes, not when the delegate is made; a task that comes
// without a client is dropped.
NativeDelegate::Deferrer MakeDeferrer() {
    return [](std::function<void()> task) {
        if (Client* c = Client::Ins()) c->RunNextFrame(std::move(task));
    };
}

// A number's text as the platform prints it: all digits of an integer, the general form of a
// float (7 significant digits) or a double (15), as the JSON model and the protected store write.
template <class T>
std::string NumberText(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return engine::NumberFormat::General(value);
    } else {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, r.ptr);
    }
}

// A double parsed from a number's text; 0 when the text is not a number.
double ParseDouble(const std::string& text) {
    double v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ') ++b;
    // from_chars accepts neither leading spaces nor a leading plus, so " +2.5" must reach it as
    // "2.5".
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    // Also covers a value outside double's range, such as "1e999". Text after the number is
    // ignored, so "12abc" gives 12.
    if (r.ec != std::errc()) return 0;
    return v;
}

}  // namespace

// A new host invalidates the bridge instance and class found through the old one, so the next
// operation looks them up again. The cached device id stays.
void NativeModule::SetHost(std::shared_ptr<NativeHost> host) {
    S().host = std::move(host);
    S().instanceKnown = false;
    S().nativeClass.clear();
}

NativeHost* NativeModule::Host() {
    return S().host.get();
}

void NativeModule::SetPackageIdentifier(std::string id) {
    S().packageId = std::move(id);
}

void NativeModule::SetDeviceUniqueIdentifierSource(std::function<std::string()> source) {
    S().deviceSource = std::move(source);
}

void NativeModule::ResetStatics() {
    S() = Statics{};
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().clear();
}

// A failed step leaves instanceKnown false, so the next operation tries again from LoadAll. A host
// that names no method for "ins" makes getFunc throw out of here instead of returning false.
bool NativeModule::GetJavaIns() {
    Statics& s = S();
    if (s.instanceKnown) return true;
    if (!s.host) return false;
    if (!s.host->LoadAll(s.packageId + ".AppActivity")) {
        engine::Log::Error("[NativeModule] host activity " + s.packageId + ".AppActivity not found");
        return false;
    }
    s.nativeClass = s.host->GetV(2);
    if (s.nativeClass.empty()) {
        engine::Log::Error("[NativeModule] host names no bridge class");
        return false;
    }
    s.instanceKnown = s.host->FetchInstance(getFunc("ins"));
    if (!s.instanceKnown) engine::Log::Error("[NativeModule] host bridge instance not found");
    return s.instanceKnown;
}

// Goes from name to id in the table, then from id to method name at the host: for "login" the host
// is asked for id 11. The name is not kept, so each call asks again.
std::string NativeModule::getFunc(std::string_view name) {
    int id = NativeFuncTable::IdOf(name);
    if (id < 0) throw NativeFuncError("NativeFunc " + std::string(name) + " not found in dict");
    std::string method = S().host ? S().host->GetFunc(id) : std::string();
    if (method.empty()) throw NativeFuncError("NativeFunc " + std::string(name) + " not found");
    return method;
}

void NativeModule::QueueFromHost(std::function<void()> delivery) {
    std::lock_guard<std::mutex> lock(QueueMutex());
    Queue().push_back(std::move(delivery));
}

void NativeModule::PumpHostQueue() {
    std::deque<std::function<void()>> batch;
    {
        // Swaps the queue out under the lock and runs the batch after releasing it. Otherwise a
        // delivery that queues another would lock the non-recursive mutex twice, and host threads
        // would wait for game code. Deliveries queued meanwhile go to the next pump.
        std::lock_guard<std::mutex> lock(QueueMutex());
        batch.swap(Queue());
    }
    for (auto& d : batch) d();
}

HostResult NativeModule::Invoke(std::string_view operation, HostArgs args) {
    // Checked before the host, so a misspelt operation throws even where no host is set, while a
    // known one such as "quit" only logs a warning there.
    if (NativeFuncTable::IdOf(operation) < 0)
        throw NativeFuncError("NativeFunc " + std::string(operation) + " not found in dict");
    if (!GetJavaIns()) {
        engine::Log::Warning("[NativeModule] no host for " + std::string(operation));
        return std::monostate{};
    }
    return S().host->Call(getFunc(operation), args);
}

std::string NativeModule::InvokeString(std::string_view operation, HostArgs args) {
    HostResult r = Invoke(operation, std::move(args));
    if (auto* s = std::get_if<std::string>(&r)) return *s;
    return {};
}

// Stores cb and returns the id to send in its place, or -1 for an empty cb. The delegate is made
// here when Init has not done so.
int NativeModule::Wrap(Callback cb) {
    if (!nativeDelegate) nativeDelegate = std::make_unique<NativeDelegate>(MakeDeferrer());
    return nativeDelegate->WrapCallback(std::move(cb));
}

void NativeModule::Init(InitCallback cb) {
    nativeDelegate = std::make_unique<NativeDelegate>(MakeDeferrer());
    nativeDelegate->RegisterEvent(Defines::ConfigUpdateEvent, [](NativeAnswer content) {
        if (Client* c = Client::Ins()) c->Config->UpdateThirdConfig(content);
    });
    auto onAnswer = [cb](NativeAnswer answer) {
        Client* c = Client::Ins();
        if (c != nullptr) {
            NativeAnswer config = answer ? (*answer)["Config"]->GetObject() : nullptr;
            c->Config->UpdateNativeConfig(config ? config : std::make_shared<framework::JObject>());
            if (c->Login != nullptr)
                c->Login->LoginData = answer ? (*answer)["LoginData"]->GetObject() : nullptr;
        }
        if (cb) cb();
    };
    if (!GetJavaIns()) {
        // Without a host nothing would ever answer "init"; start-up goes on as after an empty answer.
        engine::Log::Warning("[NativeModule] no host; init goes on without its answer");
        if (Client* c = Client::Ins())
            c->RunNextFrame([onAnswer] { onAnswer(nullptr); });
        else
            onAnswer(nullptr);
        return;
    }
    Invoke("setCallback", {std::shared_ptr<NativeCallback>(std::make_shared<AndroidDelegate>(*S().host))});
    Invoke("init", {Wrap(onAnswer)});
}

void NativeModule::ReportEvent(const std::string& actionId, const std::optional<ReportParams>& parameters) {
    HostMap map;
    map.initialCapacity = parameters ? parameters->size() : 0;
    if (parameters) {
        for (const auto& [key, value] : *parameters) {
            HostMapValue v = std::visit(
                [](const auto& x) -> HostMapValue {
                    using T = std::decay_t<decltype(x)>;
                    // Strings and 32-bit integers keep their type. Other numbers become doubles by
                    // way of their shortest text: 0.1f turns into "0.1" and then the double 0.1,
                    // where a direct cast gives about 0.100000001. A 64-bit integer above 2^53 may
                    // be rounded.
                    if constexpr (std::is_same_v<T, std::string>) {
                        return x;
                    } else if constexpr (std::is_same_v<T, int32_t>) {
                        return x;
                    } else if constexpr (std::is_same_v<T, ReportNumberText>) {
                        return ParseDouble(x.text);
                    } else {
                        return ParseDouble(NumberText(x));
                    }
                },
                value);
            map.entries.emplace(key, std::move(v));
        }
    }
    Invoke("reportEvent", {actionId, std::move(map)});
}

std::string NativeModule::GetChannelName() {
    return InvokeString("getChannelName");
}

std::string NativeModule::GetPkgType() {
    return InvokeString("getPkgType");
}

// Tries memory, the stored id, the host and then the fallback. An id from the host or the fallback
// is written to both memory and store, so later calls do not ask again.
std::string NativeModule::GetDeviceID() {
    Statics& s = S();
    if (!s.deviceId.empty()) return s.deviceId;
    std::string stored = DeviceIdStore::Read();
    if (!stored.empty()) {
        s.deviceId = stored;
        return stored;
    }
    std::string id;
    // Strips whitespace anywhere, not just at the ends: "ab 12\n" becomes "ab12".
    for (char ch : InvokeString("getDeviceID"))
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n' && ch != '\v' && ch != '\f') id += ch;
    // Tested after stripping, so an answer of only blanks counts as no id, as does ZERO_ID.
    if (id.empty() || id == ZERO_ID) id = s.deviceSource ? s.deviceSource() : MachineId();
    s.deviceId = id;
    DeviceIdStore::Write(id);
    return id;
}

NativeAnswer NativeModule::GetDeviceInfo() {
    NativeAnswer info = NativeDelegate::Parse(InvokeString("getDeviceInfo"));
    return info ? info : std::make_shared<framework::JObject>();
}

void NativeModule::Login(const NativeAnswer& ext, Callback cb) {
    std::string text = ext ? ext->ToString() : std::string("{}");
    // The host gets text and an id, not the callback itself; an empty cb is sent as -1.
    Invoke("login", {text, Wrap(std::move(cb))});
}

void NativeModule::Logout() {
    Invoke("logout", {});
}

void NativeModule::Order(const framework::JObject& info, Callback cb) {
    Invoke("order", {info.ToString(), Wrap(std::move(cb))});
}

void NativeModule::Restore(const framework::JObject& info, Callback cb) {
    Invoke("restore", {info.ToString(), Wrap(std::move(cb))});
}

void NativeModule::CheckSubscription(const framework::JObject& info, Callback cb) {
    Invoke("checkSubscription", {info.ToString(), Wrap(std::move(cb))});
}

void NativeModule::UpdatePrice(const framework::JObject& info) {
    Invoke("updatePrice", {info.ToString()});
}
void NativeModule::OpenUserCenter() {
    Invoke("openUserCenter", {});
}
void NativeModule::Quit() {
    Invoke("quit", {});
}
void NativeModule::Home() {
    Invoke("home", {});
}

void NativeModule::OpenNativeView(const std::string& url) {
    Client* c = Client::Ins();
    if (c != nullptr && c->Config && c->Config->TVMode) {
        QRCodeDialog::Show(url);
        return;
    }
    Invoke("openWebView", {url});
}

void NativeModule::Review() {
    Invoke("review", {});
}
void NativeModule::MoreGame() {
    Invoke("moreGame", {});
}
void NativeModule::InitAds() {
    Invoke("initAds", {});
}
void NativeModule::UpdateAdsConfig(const framework::JObject& info) {
    Invoke("updateAdsConfig", {info.ToString()});
}

bool NativeModule::IsVideoAdsReady(const std::string& placement) {
    HostResult r = Invoke("isVideoAdsReady", {placement});
    auto* b = std::get_if<bool>(&r);
    return b != nullptr && *b;
}

void NativeModule::ShowVideoAds(const std::string& placement, Callback start, Callback finish) {
    // Start is wrapped before finish. After id 4, two non-empty callbacks get 5 and 6, while an
    // empty start gives -1 and finish gets 5.
    int s = Wrap(std::move(start));
    int f = Wrap(std::move(finish));
    Invoke("showVideoAds", {placement, s, f});
}

void NativeModule::ShowInterAds(const std::string& placement, Callback start, Callback finish) {
    int s = Wrap(std::move(start));
    int f = Wrap(std::move(finish));
    Invoke("showInterAds", {placement, s, f});
}

void NativeModule::ShowBannerAds(const std::string& placement, Callback start, Callback finish) {
    int s = Wrap(std::move(start));
    int f = Wrap(std::move(finish));
    Invoke("showBannerAds", {placement, s, f});
}

void NativeModule::HideBannerAds() {
    Invoke("hideBannerAds", {});
}
void NativeModule::ShowNativeAds(const std::string& placement, const std::string& info) {
    Invoke("showNativeAds", {placement, info});
}
void NativeModule::HideNativeAds() {
    Invoke("hideNativeAds", {});
}
void NativeModule::ShowFloatAds(const std::string& placement, const std::string& info) {
    Invoke("showFloatAds", {placement, info});
}
void NativeModule::HideFloatAds() {
    Invoke("hideFloatAds", {});
}
void NativeModule::ShowBoxAds(const std::string& placement, const std::string& info) {
    Invoke("showBoxAds", {placement, info});
}
void NativeModule::HideBoxAds() {
    Invoke("hideBoxAds", {});
}
void NativeModule::InitLeaderboard() {
    Invoke("initLeaderboard", {});
}
void NativeModule::ShowLeaderboard(const std::string& id) {
    Invoke("showLeaderboard", {id});
}
void NativeModule::ReportLeaderboard(const std::string& id, int64_t score) {
    Invoke("reportLeaderboard", {id, std::to_string(score)});
}
void NativeModule::Share(const std::string& text, const std::string& imagePath, const std::string& url) {
    Invoke("share", {text, imagePath, url});
}
void NativeModule::Vibrator(int duration, int amplitude) {
    Invoke("vibrator", {int32_t(duration), int32_t(amplitude)});
}
void NativeModule::ConnectSNS(const std::string& snsName, Callback cb) {
    Invoke("connectSNS", {snsName, Wrap(std::move(cb))});
}
void NativeModule::LocalNotification(const std::string& title, const std::string& message, int64_t time,
                                     bool isRepeatDay) {
    Invoke("localNotification", {title, message, time, isRepeatDay});
}
void NativeModule::CleanNotification() {
    Invoke("cleanNotification", {});
}
void NativeModule::CameraScan(Callback cb) {
    Invoke("cameraScan", {Wrap(std::move(cb))});
}
void NativeModule::SavePhoto(Callback cb, const std::string& fileName, const std::vector<uint8_t>& image) {
    Invoke("savePhoto", {Wrap(std::move(cb)), fileName, image});
}
void NativeModule::CheckCloudArchive(const std::string& fileName, Callback cb) {
    Invoke("checkCloudArchive", {fileName, Wrap(std::move(cb))});
}
void NativeModule::UploadCloudArchive(const std::string& fileName, Callback cb) {
    Invoke("uploadCloudArchive", {fileName, Wrap(std::move(cb))});
}
void NativeModule::DownloadCloudArchive(const std::string& fileName, Callback cb) {
    Invoke("downloadCloudArchive", {fileName, Wrap(std::move(cb))});
}

int NativeModule::RegisterEvent(const std::string& evt, NativeDelegate::Listener cb) {
    if (!nativeDelegate) nativeDelegate = std::make_unique<NativeDelegate>(MakeDeferrer());
    return nativeDelegate->RegisterEvent(evt, std::move(cb));
}

void NativeModule::RemoveEvent(const std::string& evt, int listenerId) {
    if (nativeDelegate) nativeDelegate->RemoveEvent(evt, listenerId);
}

// Bypasses the queue, so call it on the main thread; the listeners have run when it returns.
void NativeModule::OnEvent(const std::string& evt, const std::string& content) {
    if (nativeDelegate) nativeDelegate->OnEvent(evt, content);
}

void NativeModule::RequestTracking(Callback cb) {
    if (!cb) return;
    auto status = std::make_shared<framework::JObject>();
    status->Set("Status", true);
    // Called directly, not through the deferrer, so cb runs before this method returns.
    cb(status);
}

namespace {
const engine::ProcessState::Registration g_processReset("client::NativeModule", &NativeModule::ResetStatics);
}

}  // namespace client
