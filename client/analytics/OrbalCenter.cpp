#include "client/analytics/OrbalCenter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

#include "client/ServiceBases.h"
#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/crypto/Crypto.h"
#include "engine/platform/PersistentData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/SystemClock.h"
#include "engine/web/Reachability.h"
#include "framework/json/JsonException.h"
#include "framework/resources/HttpManager.h"

namespace client {

namespace fs = std::filesystem;
using framework::JArray;
using framework::JArrayPtr;
using framework::JObject;
using framework::JObjectPtr;
using framework::JTokenPtr;

namespace {

constexpr const char* TAG = "[OrbalCenter] ";
constexpr const char* PARAM_FILE = "param";
constexpr const char* CONFIG_FILE = "config";
constexpr const char* SESSION_FILE = "session";
constexpr const char* PENDING_FILE = "event/pending";

std::int64_t Now() {
    return engine::SystemClock::NowMilliseconds() / 1000;
}

std::string LogName(std::int64_t n) {
    return "event/" + std::to_string(n);
}

std::optional<std::int64_t> ParseLogName(std::string_view name) {
    std::int64_t n = 0;
    if (name.empty() || name.size() > 19) return std::nullopt;
    for (char c : name)
        if (c < '0' || c > '9') return std::nullopt;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return n;
}

// The centre's files: below the data directory's "orbal/" when one is set, else in memory (a run
// without a data directory keeps its log for the life of the process).
class Store {
public:
    void Open(fs::path dataDir) {
        _root.clear();
        if (dataDir.empty()) return;
        _root = dataDir / "orbal";
        std::error_code ec;
        fs::create_directories(_root / "event", ec);
        if (ec)
            engine::Log::Error(std::string(TAG) + "cannot make " + (_root / "event").string() + ": " +
                               ec.message());
        // Temporary files are left only by a kill during a write; the real file is intact.
        for (const fs::path& dir : {_root, _root / "event"}) {
            for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
                 it.increment(ec)) {
                if (it->path().extension() == engine::PersistentData::TEMP_SUFFIX) fs::remove(it->path(), ec);
            }
            ec.clear();
        }
    }
    bool OnDisk() const { return !_root.empty(); }
    std::string FullPath(const std::string& name) const {
        return OnDisk() ? (_root / name).string() : "orbal/" + name;
    }
    // The file's text; none when missing or unreadable (the latter with an error line).
    std::optional<std::string> Read(const std::string& name) const {
        if (!OnDisk()) {
            auto it = _memory.find(name);
            if (it == _memory.end()) return std::nullopt;
            return it->second;
        }
        std::string error;
        auto text = engine::PersistentData::Read(_root / name, error);
        if (!text && !error.empty())
            engine::Log::Error(std::string(TAG) + FullPath(name) + " cannot be read: " + error);
        return text;
    }
    bool Exists(const std::string& name) const {
        if (!OnDisk()) return _memory.count(name) != 0;
        std::error_code ec;
        return fs::exists(_root / name, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        if (!OnDisk()) {
            _memory[name] = text;
            return;
        }
        std::string error;
        if (engine::PersistentData::WriteAtomic(_root / name, text, error)) {
            if (_failing) engine::Log::Warning(std::string(TAG) + "files are written again");
            _failing = false;
        } else if (!_failing) {
            // Said once: the session record alone is rewritten every five seconds.
            _failing = true;
            engine::Log::Error(std::string(TAG) + FullPath(name) + " not written: " + error +
                               "; the log is kept in memory and written with the next entry");
        }
    }
    void Remove(const std::string& name) {
        if (!OnDisk()) {
            _memory.erase(name);
            return;
        }
        std::error_code ec;
        fs::remove(_root / name, ec);
        if (ec) engine::Log::Error(std::string(TAG) + FullPath(name) + " not deleted: " + ec.message());
    }
    // Log file names (those that are whole numbers), ascending.
    std::vector<std::int64_t> Logs() const {
        std::vector<std::int64_t> out;
        if (!OnDisk()) {
            for (auto& [name, text] : _memory)
                if (name.starts_with("event/"))
                    if (auto n = ParseLogName(std::string_view(name).substr(6))) out.push_back(*n);
        } else {
            std::error_code ec;
            for (auto it = fs::directory_iterator(_root / "event", ec); !ec && it != fs::directory_iterator();
                 it.increment(ec)) {
                if (auto n = ParseLogName(it->path().filename().string())) out.push_back(*n);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path _root;
    std::map<std::string, std::string> _memory;
    bool _failing = false;
};

struct State {
    std::map<int, std::function<void(const JObjectPtr&)>> configListeners;
    int nextListener = 0;
    JObjectPtr config = std::make_shared<JObject>();
    std::shared_ptr<const OrbalConfig> appConfig;
    std::string curUid;
    std::string sessionID;
    std::int64_t sessionStart = 0;
    int hbInterval = 0;
    bool isSendingLog = false;
    JArrayPtr pendingList = std::make_shared<JArray>();
    JArrayPtr logList = std::make_shared<JArray>();
    std::optional<std::int64_t> curLogFile;
    bool storedRead = false;
    bool started = false;
    Store store;
    int uploadsSent = 0;
    int alivesSent = 0;
    // The upload in flight: its number (a completion of an older one is ignored) and the queue
    // carrying it (a queue destroyed with its requests never answers them).
    std::uint64_t uploadSeq = 0;
    engine::Ref<framework::HttpManager> uploadVia;
    bool aliveInFlight = false;
    std::uint64_t aliveSeq = 0;
    engine::Ref<framework::HttpManager> aliveVia;
    bool toldNoAppId = false;
    engine::Ref<OrbalCenterBehaviour> behaviour;
    std::function<std::string()> idSource;
};

State& S() {
    static State s;
    return s;
}

JObjectPtr ReadObjectText(const std::string& text, const std::string& what) {
    JObjectPtr obj;
    try {
        obj = JObject::Parse(text);
    } catch (const framework::JsonException&) {
        obj = nullptr;
    }
    if (!obj) {
        engine::Log::Error(std::string(TAG) + what + " is not a JSON object; read as empty");
        return std::make_shared<JObject>();
    }
    return obj;
}

// The stored object, or an empty one; a file that does not hold an object is replaced by {} so
// that it is reported once, not at every start.
JObjectPtr ReadObject(const std::string& name) {
    auto text = S().store.Read(name);
    if (!text) return std::make_shared<JObject>();
    JObjectPtr obj = ReadObjectText(*text, S().store.FullPath(name));
    if (obj->Count() == 0 && *text != "{}") S().store.Write(name, "{}");
    return obj;
}

JArrayPtr ReadArray(const std::string& name) {
    auto text = S().store.Read(name);
    if (!text) return std::make_shared<JArray>();
    return OrbalCenter::ReadArrayText(*text, S().store.FullPath(name));
}

void WriteCurrent() {
    State& s = S();
    if (s.curLogFile) s.store.Write(LogName(*s.curLogFile), s.logList->ToString());
}

void NewLogFile() {
    State& s = S();
    const std::vector<std::int64_t> logs = s.store.Logs();
    // Names stay ascending in start order even when the clock went back.
    std::int64_t n = Now();
    if (!logs.empty()) n = std::max(n, logs.back() + 1);
    while (s.store.Exists(LogName(n)) || (s.curLogFile && *s.curLogFile == n)) ++n;
    s.curLogFile = n;
    s.logList = std::make_shared<JArray>();
}

void RotateIfFull() {
    State& s = S();
    if (s.logList->Count() < OrbalCenter::LOG_BATCH_LIMIT) return;
    const std::int64_t now = Now();
    for (std::int64_t file : s.store.Logs()) {
        if (s.curLogFile && file == *s.curLogFile) break;
        if (now - file >= OrbalCenter::LOG_KEEP_SECONDS) s.store.Remove(LogName(file));
    }
    NewLogFile();
}

void MergePending() {
    State& s = S();
    if (s.pendingList->Count() == 0) return;
    RotateIfFull();
    for (const JTokenPtr& entry : *s.pendingList) s.logList->AddToken(entry);
    s.pendingList = std::make_shared<JArray>();
    WriteCurrent();
    if (s.store.Exists(PENDING_FILE)) s.store.Remove(PENDING_FILE);
    RotateIfFull();
}

void EnsureStored();

void LogEntry(const JObjectPtr& entry) {
    EnsureStored();
    State& s = S();
    if (s.isSendingLog) {
        s.pendingList->AddToken(entry);
        s.store.Write(PENDING_FILE, s.pendingList->ToString());
        return;
    }
    RotateIfFull();
    if (!s.curLogFile) NewLogFile();
    s.logList->AddToken(entry);
    WriteCurrent();
}

void WriteSession(std::int64_t last) {
    State& s = S();
    auto o = std::make_shared<JObject>();
    o->Add("se", s.sessionID);
    o->Add("start", s.sessionStart);
    o->Add("last", last);
    s.store.Write(SESSION_FILE, o->ToString());
}

void NewSession() {
    State& s = S();
    const std::int64_t now = Now();
    s.sessionID = s.idSource ? s.idSource() : engine::Crypto::RandomHex(16);
    s.sessionStart = now;
    WriteSession(now);
    auto open = std::make_shared<JObject>();
    open->Add("type", "open");
    open->Add("sid", s.sessionID);
    open->Add("time", now);
    if (!s.curUid.empty()) open->Add("uid", s.curUid);
    LogEntry(open);
}

void LogClose(const std::string& sid, std::int64_t time) {
    auto close = std::make_shared<JObject>();
    close->Add("type", "close");
    close->Add("sid", sid);
    close->Add("time", time);
    LogEntry(close);
}

void WriteParam() {
    auto o = std::make_shared<JObject>();
    o->Add("hbInterval", S().hbInterval);
    S().store.Write(PARAM_FILE, o->ToString());
}

// Moves what older versions kept in the preference store into the files, deleting each key.
void UpgradeLegacy() {
    State& s = S();
    if (auto hb = engine::PlayerPrefs::TryGetInt("X_HB_INTERVAL")) {
        s.hbInterval = std::clamp(*hb, 0, OrbalCenter::MAX_HEARTBEAT);
        WriteParam();
    }
    engine::PlayerPrefs::DeleteKey("X_HB_INTERVAL");
    if (engine::PlayerPrefs::HasKey("X_CONFIG")) {
        JObjectPtr config = ReadObjectText(engine::PlayerPrefs::GetString("X_CONFIG"), "the stored X_CONFIG");
        s.store.Write(CONFIG_FILE, config->ToString());
        engine::PlayerPrefs::DeleteKey("X_CONFIG");
    }
    std::int64_t alive = 0;
    if (engine::PlayerPrefs::HasKey(OrbalCenter::ALIVE_KEY)) {
        const std::string text = engine::PlayerPrefs::GetString(OrbalCenter::ALIVE_KEY);
        std::from_chars(text.data(), text.data() + text.size(), alive);
        engine::PlayerPrefs::DeleteKey(OrbalCenter::ALIVE_KEY);
    }
    if (engine::PlayerPrefs::HasKey("X_SESSION_NOW")) {
        const std::string text = engine::PlayerPrefs::GetString("X_SESSION_NOW");
        const std::size_t comma = text.find(',');
        const std::string sid = comma == std::string::npos ? text : text.substr(0, comma);
        std::int64_t start = 0;
        if (comma != std::string::npos) {
            const std::string rest = text.substr(comma + 1);
            std::from_chars(rest.data(), rest.data() + rest.size(), start);
        }
        if (start > 0 && !sid.empty() && start <= alive) {
            auto o = std::make_shared<JObject>();
            o->Add("se", sid);
            o->Add("start", start);
            o->Add("last", alive);
            s.store.Write(SESSION_FILE, o->ToString());
        }
        engine::PlayerPrefs::DeleteKey("X_SESSION_NOW");
    }
    if (engine::PlayerPrefs::HasKey("X_SESSION_LOG")) {
        JArrayPtr entries = OrbalCenter::ReadArrayText(engine::PlayerPrefs::GetString("X_SESSION_LOG"),
                                                       "the stored X_SESSION_LOG");
        if (entries->Count() > 0) {
            NewLogFile();
            s.store.Write(LogName(*s.curLogFile), entries->ToString());
            s.curLogFile.reset();
        }
        engine::PlayerPrefs::DeleteKey("X_SESSION_LOG");
    }
}

void ReadStored() {
    State& s = S();
    s.storedRead = true;
    s.store.Open(engine::PersistentData::Path());
    UpgradeLegacy();
    s.hbInterval = OrbalCenter::HeartbeatOf((*ReadObject(PARAM_FILE))["hbInterval"]);
    s.config = ReadObject(CONFIG_FILE);
    const std::vector<std::int64_t> logs = s.store.Logs();
    s.curLogFile.reset();
    if (!logs.empty()) {
        JArrayPtr newest = ReadArray(LogName(logs.back()));
        if (newest->Count() < OrbalCenter::LOG_BATCH_LIMIT) {
            s.curLogFile = logs.back();
            s.logList = newest;
        }
    }
    if (!s.curLogFile) NewLogFile();
    if (s.store.Exists(PENDING_FILE)) {
        s.pendingList = ReadArray(PENDING_FILE);
        if (s.pendingList->Count() == 0) s.store.Remove(PENDING_FILE);
        MergePending();
    }
}

void EnsureStored() {
    if (!S().storedRead) ReadStored();
}

bool HasOpenEntry(const JArray& batch) {
    for (const JTokenPtr& entry : batch)
        if (entry && entry->IsObject() && (*entry)["type"]->OptString() == "open") return true;
    return false;
}

// What the request names a transport failure of, when its queue went away without answering.
void AbandonLost() {
    State& s = S();
    if (s.isSendingLog && !s.uploadVia.Get()) {
        engine::Log::Error(std::string(TAG) + "Report failed: the request was dropped");
        ++s.uploadSeq;
        MergePending();
        s.isSendingLog = false;
    }
    if (s.aliveInFlight && !s.aliveVia.Get()) {
        ++s.aliveSeq;
        s.aliveInFlight = false;
    }
}

void OnUploaded(std::int64_t file, const JArrayPtr& rest, const std::optional<std::string>& transportError,
                const std::optional<std::string>& serviceError, const JTokenPtr& payload) {
    State& s = S();
    // A garbled answer is no sign that the service stored the batch: it stays for the next try,
    // like a transport failure. A service error is the service's own answer: the batch is done.
    const bool garbled = serviceError && *serviceError == "Response format error!";
    if (transportError || garbled) {
        engine::Log::Error(std::string(TAG) +
                           "Report failed: " + (transportError ? *transportError : *serviceError));
        MergePending();
        s.isSendingLog = false;
        return;
    }
    if (serviceError) engine::Log::Error(std::string(TAG) + "Report error: " + *serviceError);
    const bool current = s.curLogFile && *s.curLogFile == file;
    if (rest->Count() > 0) {
        s.store.Write(LogName(file), rest->ToString());
        if (current) s.logList = rest;
    } else {
        s.store.Remove(LogName(file));
        if (current) NewLogFile();
    }
    MergePending();
    s.isSendingLog = false;
    if (payload && payload->IsObject()) {
        const int hb = OrbalCenter::HeartbeatOf((*payload)["hbTime"]);
        if (hb != s.hbInterval) {
            s.hbInterval = hb;
            WriteParam();
        }
        if (JObjectPtr config = (*payload)["config"]->GetObject()) {
            s.config = config;
            s.store.Write(CONFIG_FILE, config->ToString());
            auto listeners = s.configListeners;
            for (auto& [id, fn] : listeners)
                if (fn) fn(config);
        }
    }
}

void SendAlive() {
    State& s = S();
    if (s.aliveInFlight || s.sessionID.empty()) return;
    auto p = std::make_shared<JObject>();
    p->Add("sessionId", s.sessionID);
    s.aliveInFlight = true;
    const std::uint64_t seq = ++s.aliveSeq;
    ++s.alivesSent;
    OrbalCenter::RequestAPI(
        "Report.Alive", p,
        [seq](const std::optional<std::string>&, const std::optional<std::string>&, const JTokenPtr&) {
            if (S().aliveSeq == seq) S().aliveInFlight = false;
        });
    if (s.aliveInFlight) s.aliveVia = engine::Ref<framework::HttpManager>(framework::HttpManager::Current());
}

char Hex(int v) {
    return "0123456789ABCDEF"[v & 15];
}

// A query value with everything but unreserved characters percent-encoded.
std::string QueryValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '_' || u == '.' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += Hex(u >> 4);
            out += Hex(u);
        }
    }
    return out;
}

}  // namespace

void OrbalCenter::Init(std::shared_ptr<const OrbalConfig> config) {
    State& s = S();
    EnsureStored();
    s.started = true;
    s.appConfig = std::move(config);
    std::int64_t last = 0;
    if (s.store.Exists(SESSION_FILE)) {
        JObjectPtr session = ReadObject(SESSION_FILE);
        JTokenPtr se = (*session)["se"];
        s.sessionID = se->IsString() ? se->AsString() : std::string();
        s.sessionStart = (*session)["start"]->IsNumber() ? (*session)["start"]->OptLong(0) : 0;
        last = (*session)["last"]->IsNumber() ? (*session)["last"]->OptLong(0) : 0;
    }
    const std::int64_t now = Now();
    if (s.sessionID.empty() || last < s.sessionStart || now < last) {
        NewSession();
    } else if (now - last >= SESSION_INTERVAL + 1) {
        LogClose(s.sessionID, last);
        NewSession();
    }
    if (!s.behaviour.Get()) {
        if (engine::Engine* eng = engine::Engine::Current()) {
            engine::Node* node = engine::Node::Create(OBJECT_NAME);
            eng->scenes().DontDestroyOnLoad(node);
            s.behaviour = engine::Ref<OrbalCenterBehaviour>(node->AddComponent<OrbalCenterBehaviour>());
        }
    }
    if (!s.configListeners.empty()) {
        auto listeners = s.configListeners;
        for (auto& [id, fn] : listeners)
            if (fn) fn(s.config);
    }
}

void OrbalCenter::SetAccount(const std::string& uid, const std::string& name) {
    State& s = S();
    if (uid == s.curUid) return;
    if (!s.curUid.empty()) {
        LogClose(s.sessionID, Now());
        NewSession();
    }
    s.curUid = uid;
    auto login = std::make_shared<JObject>();
    login->Add("type", "login");
    login->Add("time", Now());
    login->Add("sid", s.sessionID);
    login->Add("uid", uid);
    login->Add("name", name);
    LogEntry(login);
}

void OrbalCenter::CheckFeedbackRedPoint(const std::string& uid, std::function<void(bool)> cb) {
    State& s = S();
    auto p = std::make_shared<JObject>();
    p->Add("appId", s.appConfig ? s.appConfig->AppID() : std::string());
    p->Add("udid", s.appConfig ? s.appConfig->UDID() : std::string());
    p->Add("uid", uid);
    RequestAPI("Feedback.RedPoint", p,
               [cb = std::move(cb)](const std::optional<std::string>&, const std::optional<std::string>&,
                                    const JTokenPtr& payload) {
                   if (cb) cb(payload && payload->IsBool() && payload->AsBool());
               });
}

std::string OrbalCenter::ApiUrl(const std::string& base, const std::string& name) {
    std::string path;
    for (char c : name)
        path += c == '.' ? '/' : static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    return base + "/api/" + path;
}

std::string OrbalCenter::Envelope(const JObjectPtr& params) {
    JObject body;
    body.Add("P", params);
    return engine::Deflate::Compress(body.ToString());
}

void OrbalCenter::DecodeAnswer(const std::string& text, std::optional<std::string>& serviceError,
                               JTokenPtr& payload) {
    serviceError.reset();
    payload = nullptr;
    JObjectPtr answer;
    try {
        answer = JObject::Parse(text);
    } catch (const framework::JsonException&) {
        answer = nullptr;
    }
    if (!answer) {
        serviceError = "Response format error!";
        return;
    }
    JTokenPtr e = (*answer)["E"];
    if (e->IsString()) {
        serviceError = e->AsString();
        return;
    }
    JTokenPtr p = (*answer)["P"];
    payload = p->IsNone() ? nullptr : p;
}

void OrbalCenter::RequestAPI(const std::string& name, const JObjectPtr& params, OrbalCallback cb) {
    const std::string& base = ServiceBases::Current().center;
    if (base.empty() || !engine::Engine::Current()) {
        if (cb) cb(std::string("No back-end address is set"), std::nullopt, nullptr);
        return;
    }
    auto www = engine::WebRequest::PostRaw(ApiUrl(base, name), Envelope(params), "application/json");
    www->SetRequestHeader("Content-Encoding", "deflate");
    www->maxResponseBytes = MAX_ANSWER_BYTES;
    www->timeoutSeconds = REQUEST_TIMEOUT;
    framework::HttpManager::Ins().Send(
        www,
        [cb = std::move(cb)](const std::optional<std::string>& error, const engine::WebRequest& answer) {
            if (!cb) return;
            if (error) {
                cb(error, std::nullopt, nullptr);
                return;
            }
            std::optional<std::string> serviceError;
            JTokenPtr payload;
            DecodeAnswer(answer.text(), serviceError, payload);
            cb(std::nullopt, serviceError, payload);
        },
        {}, REQUEST_TIMEOUT);
}

std::optional<std::string> OrbalCenter::CheckUpdateURL() {
    const std::string& base = ServiceBases::Current().center;
    if (base.empty()) return std::nullopt;
    return base + "/api/update/check";
}

std::optional<std::string> OrbalCenter::FeedBackURL() {
    const std::string& base = ServiceBases::Current().center;
    if (base.empty()) return std::nullopt;
    const State& s = S();
    if (!s.appConfig) return base + "/feedback?uid=" + QueryValue(s.curUid);
    return base + "/feedback?appId=" + QueryValue(s.appConfig->AppID()) +
           "&udid=" + QueryValue(s.appConfig->UDID()) + "&uid=" + QueryValue(s.curUid);
}

int OrbalCenter::AddConfigInited(std::function<void(const JObjectPtr&)> listener) {
    S().configListeners[++S().nextListener] = std::move(listener);
    return S().nextListener;
}

void OrbalCenter::RemoveConfigInited(int id) {
    S().configListeners.erase(id);
}

JArrayPtr OrbalCenter::ReadArrayText(const std::string& text, const std::string& what) {
    JArrayPtr array;
    try {
        array = JArray::Parse(text);
    } catch (const framework::JsonException&) {
        array = nullptr;
    }
    if (!array) {
        engine::Log::Error(std::string(TAG) + what + " is not a JSON array; read as empty");
        return std::make_shared<JArray>();
    }
    return array;
}

int OrbalCenter::HeartbeatOf(const JTokenPtr& hbTime) {
    if (!hbTime || !hbTime->IsNumber()) return 0;
    const double v = hbTime->AsDouble();
    if (!std::isfinite(v) || v <= 0) return 0;
    if (v >= MAX_HEARTBEAT) return MAX_HEARTBEAT;
    return static_cast<int>(v);
}

const std::string& OrbalCenter::SessionID() {
    return S().sessionID;
}
std::int64_t OrbalCenter::SessionStart() {
    return S().sessionStart;
}
int OrbalCenter::HbInterval() {
    return S().hbInterval;
}
bool OrbalCenter::IsSendingLog() {
    return S().isSendingLog;
}
const std::string& OrbalCenter::CurUid() {
    return S().curUid;
}
JObjectPtr OrbalCenter::Config() {
    return S().config;
}
int OrbalCenter::PendingCount() {
    return S().pendingList->Count();
}
int OrbalCenter::LogCount() {
    return S().logList->Count();
}
std::string OrbalCenter::CurLogFile() {
    return S().curLogFile ? S().store.FullPath(LogName(*S().curLogFile)) : std::string();
}
std::vector<std::int64_t> OrbalCenter::LogFiles() {
    return S().storedRead ? S().store.Logs() : std::vector<std::int64_t>{};
}
int OrbalCenter::UploadsSent() {
    return S().uploadsSent;
}
int OrbalCenter::AlivesSent() {
    return S().alivesSent;
}
bool OrbalCenter::Started() {
    return S().started;
}

bool OrbalCenter::SendLogs() {
    AbandonLost();
    State& s = S();
    if (s.isSendingLog || !s.storedRead) return false;
    if (ServiceBases::Current().center.empty()) return false;
    const std::vector<std::int64_t> logs = s.store.Logs();
    if (logs.empty()) return false;
    s.isSendingLog = true;
    const std::int64_t file = logs.front();
    JArrayPtr entries = ReadArray(LogName(file));
    auto batch = std::make_shared<JArray>();
    auto rest = std::make_shared<JArray>();
    for (int i = 0; i < entries->Count(); ++i) (i < LOG_BATCH_LIMIT ? batch : rest)->AddToken((*entries)[i]);
    if (batch->Count() == 0) {
        // Nothing to send: an empty or unreadable file other than the current one goes.
        s.isSendingLog = false;
        if (!s.curLogFile || *s.curLogFile != file) s.store.Remove(LogName(file));
        return false;
    }
    auto p = std::make_shared<JObject>();
    p->Add("logs", batch);
    p->Add("time", Now());
    if (HasOpenEntry(*batch)) {
        const std::string appId = s.appConfig ? s.appConfig->AppID() : std::string();
        if (appId.empty()) {
            // Said once until an upload goes out: the check runs every second.
            if (!s.toldNoAppId) engine::Log::Error(std::string(TAG) + "Report failed: AppID is null");
            s.toldNoAppId = true;
            s.isSendingLog = false;
            return false;
        }
        p->Add("appId", appId);
        p->Add("pkgType", s.appConfig->PkgType());
        p->Add("pkgVersion", s.appConfig->PkgVersion());
        p->Add("udid", s.appConfig->UDID());
        JObjectPtr info = s.appConfig->DeviceInfo();
        p->Add("info", info ? info : std::make_shared<JObject>());
    }
    s.toldNoAppId = false;
    const std::uint64_t seq = ++s.uploadSeq;
    ++s.uploadsSent;
    RequestAPI("Report.Upload", p,
               [seq, file, rest](const std::optional<std::string>& transportError,
                                 const std::optional<std::string>& serviceError, const JTokenPtr& payload) {
                   if (S().uploadSeq != seq || !S().isSendingLog) return;
                   OnUploaded(file, rest, transportError, serviceError, payload);
               });
    if (s.isSendingLog && s.uploadSeq == seq)
        s.uploadVia = engine::Ref<framework::HttpManager>(framework::HttpManager::Current());
    return true;
}

void OrbalCenter::WriteAlive() {
    engine::PlayerPrefs::SetString(ALIVE_KEY, std::to_string(Now()));
}

void OrbalCenter::Touch() {
    if (S().sessionID.empty() || !S().storedRead) return;
    WriteSession(Now());
}

void OrbalCenter::SetSessionIdSource(std::function<std::string()> source) {
    S().idSource = std::move(source);
}

std::function<std::string()> OrbalCenter::SeededIds(std::uint32_t seed) {
    auto count = std::make_shared<std::uint64_t>(0);
    return [seed, count] {
        // splitmix64 steps over the seed, the clock and the count.
        std::uint64_t x = (std::uint64_t(seed) << 32) ^
                          static_cast<std::uint64_t>(engine::SystemClock::NowMilliseconds()) ^
                          (++*count * 0x9E3779B97F4A7C15ull);
        auto next = [&x] {
            std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        };
        static const char* digits = "0123456789abcdef";
        std::string out;
        for (int word = 0; word < 2; ++word) {
            const std::uint64_t v = next();
            for (int shift = 60; shift >= 0; shift -= 4) out += digits[(v >> shift) & 15];
        }
        return out;
    };
}

void OrbalCenter::Reset() {
    S() = State{};
}

void OrbalCenterBehaviour::Update() {
    AbandonLost();
    const float dt = engine::Engine::Get().clock().unscaledDeltaTime();
    if (engine::Reachability::IsReachable()) {
        checkSendLogTimer += dt;
        if (checkSendLogTimer >= 1.0f) {
            checkSendLogTimer = 0.0f;
            const std::int64_t now = Now();
            if (now - lastSendLog > OrbalCenter::LOG_SEND_INTERVAL && OrbalCenter::SendLogs())
                lastSendLog = now;
        }
        const int hb = OrbalCenter::HbInterval();
        if (hb > 0) {
            heartbeatTimer += dt;
            if (heartbeatTimer >= static_cast<float>(hb)) {
                heartbeatTimer = 0.0f;
                SendAlive();
            }
        }
    }
    setAliveTimer += dt;
    if (setAliveTimer >= 5.0f) {
        setAliveTimer = 0.0f;
        OrbalCenter::Touch();
    }
}

void OrbalCenterBehaviour::OnApplicationPause(bool paused) {
    if (paused) {
        OrbalCenter::WriteAlive();
    } else if (S().appConfig) {
        OrbalCenter::Init(S().appConfig);
    }
}

void OrbalCenterBehaviour::OnApplicationQuit() {
    OrbalCenter::WriteAlive();
}

void OrbalCenterBehaviour::OnDestroy() {
    OrbalCenter::WriteAlive();
}

namespace {
const engine::ProcessState::Registration g_processReset("client::OrbalCenter", &OrbalCenter::Reset);
}

}  // namespace client
