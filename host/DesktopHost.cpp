#include "host/DesktopHost.h"

#include <algorithm>

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "client/native/NativeFuncTable.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/SystemClock.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "framework/json/JToken.h"

extern char** environ;

namespace host {

using client::HostArgs;
using client::HostResult;

namespace {

std::string Escape(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string Quote(std::string_view s) {
    return "\"" + Escape(s) + "\"";
}

// Only an int32_t argument matches; a missing one or another type, int64_t included, gives none.
// Callers turn that into -1, which Answer ignores.
std::optional<int> IntAt(const HostArgs& args, size_t i) {
    if (i < args.size())
        if (auto* v = std::get_if<int32_t>(&args[i])) return *v;
    return std::nullopt;
}

std::string StringAt(const HostArgs& args, size_t i) {
    if (i < args.size())
        if (auto* v = std::get_if<std::string>(&args[i])) return *v;
    return {};
}

// Runs a program with arguments (no shell) and waits for it; true when it exited with 0.
bool RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> cargv;
    // The pointers refer to the strings in argv, which outlive the spawn. The cast only satisfies
    // the C signature, and the list must end with a null pointer.
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for the program and returns an error number directly, so nonzero means that no
    // child needs waiting for.
    if (posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0) return false;
    int status = 0;
    // Blocks the caller until the child ends and also reaps it, so no zombie process stays behind.
    if (waitpid(pid, &status, 0) < 0) return false;
    // A child ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

// Renders an argument for the log line; byte arrays and maps show only their size, which keeps the
// line short.
std::string ArgText(const client::HostArg& a) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return Quote(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
                return "<" + std::to_string(v.size()) + " bytes>";
            else if constexpr (std::is_same_v<T, client::HostMap>)
                return "<map of " + std::to_string(v.entries.size()) + ">";
            else
                return "<receiver>";
        },
        a);
}

}  // namespace

DesktopHost::DesktopHost() : DesktopHost(Settings{}) {}

DesktopHost::DesktopHost(Settings settings) : _settings(std::move(settings)) {
    _notifier = [](const std::string& title, const std::string& message) {
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // Without a session bus the program is not started; the false result makes
        // FireDueNotifications log the message instead.
        if (bus == nullptr || *bus == '\0') return false;
        // The "--" ends option parsing, so a title that starts with a dash is still taken as text.
        return RunProgram({"notify-send", "--app-name=Hangar Merge", "--", title, message});
    };
    _opener = [](const std::string& url) { return RunProgram({"xdg-open", url}); };
    _now = [] { return engine::SystemClock::NowMilliseconds(); };
}

bool DesktopHost::LoadAll(std::string_view) {
    return true;
}

std::string DesktopHost::GetV(int which) {
    if (which == 2) return "host.DesktopBridge";
    if (which == 3) return "host.DesktopBridge$Callback";
    return {};
}

std::string DesktopHost::GetFunc(int operationId) {
    return std::string(client::NativeFuncTable::NameOf(operationId));
}

bool DesktopHost::FetchInstance(std::string_view) {
    return true;
}

std::string DesktopHost::StableDeviceId(std::string_view machineId, std::string_view user) {
    // Two FNV-1a passes with different offsets give 128 stable bits, shown as a UUID.
    auto fnv = [&](uint64_t h) {
        for (unsigned char c : machineId) h = (h ^ c) * 1099511628211ull;
        // The separator keeps pairs apart that would otherwise join to the same bytes, such as
        // "ab" with "c" and "a" with "bc".
        h = (h ^ ':') * 1099511628211ull;
        for (unsigned char c : user) h = (h ^ c) * 1099511628211ull;
        return h;
    };
    uint64_t a = fnv(14695981039346656037ull), b = fnv(0x84222325cbf29ce4ull);
    char buf[40];
    // All 128 bits are used: a fills the first three groups (32, 16 and 16 bits), b the last two
    // (16 and 48).
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return buf;
}

// The scheme must be lower case. Spaces, control characters and DEL refuse the address wherever
// they stand; bytes from 0x80 up pass.
bool DesktopHost::IsOpenableUrl(std::string_view url) {
    if (!(url.starts_with("https://") || url.starts_with("http://"))) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

void DesktopHost::Answer(int id, const std::string& content) {
    // A negative id means that the caller named no callback.
    if (id >= 0 && _receiver) _receiver->onCallback(id, content);
}

void DesktopHost::Changed() {
    if (onScreenChanged) onScreenChanged();
}

void DesktopHost::OpenUrl(const std::string& url) {
    // Logged without its query: the user centre's address carries the session token there.
    const std::string shown = url.substr(0, url.find_first_of("?#"));
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("[DesktopHost] refused to open " + shown);
        return;
    }
    if (!_opener || !_opener(url)) engine::Log::Warning("[DesktopHost] could not open " + shown);
}

HostResult DesktopHost::Call(std::string_view method, const HostArgs& args) {
    if (method == "setCallback") {
        if (!args.empty())
            if (auto* r = std::get_if<std::shared_ptr<client::NativeCallback>>(&args[0])) _receiver = *r;
        return {};
    }
    if (method == "init") {
        Answer(IntAt(args, 0).value_or(-1), "{\"Config\":" + _settings.initConfig + "}");
        return {};
    }
    if (method == "getDeviceID") {
        std::string machine = ReadFirstLine("/etc/machine-id");
        const char* user = std::getenv("USER");
        return StableDeviceId(machine, user ? user : std::to_string(getuid()));
    }
    if (method == "getDeviceInfo") {
        struct utsname u {};
        uname(&u);
        const char* lang = std::getenv("LANG");
        return "{\"os\":" + Quote(u.sysname) + ",\"osVersion\":" + Quote(u.release) +
               ",\"model\":" + Quote(u.machine) +
               ",\"brand\":\"desktop\",\"language\":" + Quote(lang ? lang : "") + "}";
    }
    if (method == "getPkgType") return _settings.pkgType;
    if (method == "getChannelName") return _settings.channel;
    if (method == "isVideoAdsReady") return _settings.videoAdsReady && !_ad;
    if (method == "showVideoAds" || method == "showInterAds") {
        bool rewarded = method == "showVideoAds";
        int start = IntAt(args, 1).value_or(-1), finish = IntAt(args, 2).value_or(-1);
        if (_ad || (rewarded && !_settings.videoAdsReady)) {
            Answer(finish, rewarded ? "{\"Status\":false}" : "{}");
            return {};
        }
        _ad = std::make_unique<AdSession>();
        _ad->rewarded = rewarded;
        _ad->placement = StringAt(args, 0);
        _ad->duration = rewarded ? _settings.videoSeconds : _settings.interSeconds;
        _ad->finishId = finish;
        _ad->skipAfter = rewarded ? _settings.videoSkipAfter : 0.0f;
        Answer(start, "{}");
        Changed();
        return {};
    }
    if (method == "order" || method == "restore" || method == "checkSubscription") {
        int id = IntAt(args, 1).value_or(-1);
        if (method != "order" || _checkout) {
            Answer(id, "null");
            return {};
        }
        _checkout = std::make_unique<Checkout>();
        _checkout->orderJson = StringAt(args, 0);
        _checkout->callbackId = id;
        Changed();
        return {};
    }
    if (method == "localNotification") {
        Notification n{StringAt(args, 0), StringAt(args, 1), 0, false};
        if (args.size() > 2)
            if (auto* t = std::get_if<int64_t>(&args[2])) n.time = *t;
        if (args.size() > 3)
            if (auto* r = std::get_if<bool>(&args[3])) n.repeatDay = *r;
        // A daily reminder whose time of day has passed starts tomorrow: handed over on pause, it
        // must not pop up at once.
        if (n.repeatDay && _now) {
            constexpr int64_t DAY_MS = 86400000;
            int64_t now = _now();
            if (n.time <= now) n.time += ((now - n.time) / DAY_MS + 1) * DAY_MS;
        }
        if (_notifications.size() >= MAX_NOTIFICATIONS) {
            auto soonest = std::min_element(
                _notifications.begin(), _notifications.end(),
                [](const Notification& a, const Notification& b) { return a.time < b.time; });
            engine::Log::Warning("[DesktopHost] too many notifications; dropped \"" + soonest->title + "\"");
            _notifications.erase(soonest);
        }
        _notifications.push_back(std::move(n));
        FireDueNotifications();
        return {};
    }
    if (method == "cleanNotification") {
        _notifications.clear();
        return {};
    }
    if (method == "openWebView") {
        OpenUrl(StringAt(args, 0));
        return {};
    }
    if (method == "quit") {
        if (onQuit) onQuit();
        return {};
    }
    if (method == "connectSNS" || method == "login" || method == "cameraScan" ||
        method == "checkCloudArchive" || method == "uploadCloudArchive" || method == "downloadCloudArchive") {
        size_t at = (method == "login" || method == "connectSNS" || method.ends_with("CloudArchive")) ? 1 : 0;
        Answer(IntAt(args, at).value_or(-1), "{\"Status\":false}");
    } else if (method == "savePhoto") {
        Answer(IntAt(args, 0).value_or(-1), "{\"Status\":false}");
    }
    std::string line = "[DesktopHost] " + std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + ArgText(args[i]);
    engine::Log::Info(line + ")");
    return {};
}

void DesktopHost::Tick(float realDt) {
    if (_ad && realDt > 0) _ad->elapsed += realDt;
    FireDueNotifications();
}

int DesktopHost::Attach(engine::Engine& eng) {
    return eng.AddFrameHook(engine::FramePhase::BeginFrame,
                            [this, &eng] { Tick(eng.clock().unscaledDeltaTime()); });
}

void DesktopHost::CloseAd() {
    if (!_ad) return;
    // The session is moved out first, so _ad is already empty when the callbacks run and one of
    // them may open the next ad. The local pointer keeps the finish id alive until the answer is
    // sent.
    std::unique_ptr<AdSession> ad = std::move(_ad);
    Changed();
    if (ad->rewarded)
        Answer(ad->finishId, ad->Complete() ? "{\"Status\":true}" : "{\"Status\":false}");
    else
        Answer(ad->finishId, "{}");
}

void DesktopHost::Pay() {
    if (!_checkout) return;
    std::unique_ptr<Checkout> c = std::move(_checkout);
    Changed();
    // A back-end order is paid at the back end, as a store's payment notice would, before the
    // game is told; the game then fetches the result from there. A failed notice fails the payment.
    framework::JObjectPtr order = framework::JObject::OptParse(c->orderJson, nullptr);
    const std::string orderId = order ? (*order)["orderId"]->GetString().value_or("") : std::string();
    if (!orderId.empty() && !_settings.payUrl.empty()) {
        auto body = std::make_shared<framework::JObject>();
        body->Add("orderId", orderId);
        auto www = engine::WebRequest::PostRaw(_settings.payUrl, body->ToString(), "application/json");
        engine::WebClient::FetchNow(*www, 10.0);
        framework::JObjectPtr paid =
            www->error().empty() ? framework::JObject::OptParse(www->text(), nullptr) : nullptr;
        if (!paid || !(*paid)["paid"]->OptBool(false)) {
            engine::Log::Warning("[DesktopHost] the back end did not take the payment of " + orderId +
                                 (www->error().empty() ? std::string() : ": " + www->error()));
            Answer(c->callbackId, "null");
            return;
        }
    }
    Answer(c->callbackId, "{\"Status\":true,\"orderId\":" +
                              Quote(orderId.empty() ? "desktop-" + std::to_string(++_orders) : orderId) +
                              "}");
}

void DesktopHost::CancelCheckout() {
    if (!_checkout) return;
    std::unique_ptr<Checkout> c = std::move(_checkout);
    Changed();
    // The same "null" that a refused order receives.
    Answer(c->callbackId, "null");
}

void DesktopHost::FireDueNotifications() {
    if (_notifications.empty() || !_now) return;
    int64_t now = _now();
    constexpr int64_t DAY_MS = 86400000;
    std::vector<Notification> keep;
    for (auto& n : _notifications) {
        // Entries still in the future move over unchanged; due ones without a repeat are left out
        // of keep and so disappear.
        if (n.time > now) {
            keep.push_back(std::move(n));
            continue;
        }
        if (!_notifier || !_notifier(n.title, n.message))
            engine::Log::Info("[DesktopHost] notification: " + n.title + " - " + n.message);
        // Whole days are added until the time lies after now, so missed days give one
        // notification, not several. Due Monday 10:00 and first checked Wednesday 12:00, it fires
        // once and is next due Thursday 10:00.
        if (n.repeatDay) {
            while (n.time <= now) n.time += DAY_MS;
            keep.push_back(std::move(n));
        }
    }
    _notifications = std::move(keep);
}

}  // namespace host
