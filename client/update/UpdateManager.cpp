#include "client/update/UpdateManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "client/ClientConfig.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/crypto/Crypto.h"
#include "engine/platform/PersistentData.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/text/NumberFormat.h"
#include "framework/resources/HttpManager.h"

namespace client {

namespace fs = std::filesystem;

UpdateManager* UpdateManager::_ins = nullptr;

namespace {

// The check and each download wait this long at most: a peer that never answers must not block
// every later check of the run.
constexpr double CHECK_TIMEOUT = 60.0;
constexpr double DOWNLOAD_TIMEOUT = 600.0;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The whole content of a file of ours (a patch may be as large as MAX_PATCH_BYTES); none when it is
// missing or unreadable.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::string error;
    return engine::PersistentData::Read(file, error, UpdateManager::MAX_PATCH_BYTES);
}

Patch PatchFrom(const framework::JToken& t) {
    Patch p;
    p.Version = t["Version"] ? t["Version"]->OptInt(0) : 0;
    // Only shown to the player; a size that is negative or beyond a float reads 0, so the index
    // written back stays readable.
    double size = t["Size"] ? t["Size"]->OptDouble(0.0) : 0.0;
    p.Size = std::isfinite(size) && size >= 0 && size <= std::numeric_limits<float>::max()
                 ? static_cast<float>(size)
                 : 0.0f;
    p.MD5 = t["MD5"] ? t["MD5"]->OptString() : std::string();
    return p;
}

// The patches of an index object; unsafe names and entries that are not objects are left out with
// one error line each.
std::map<std::string, Patch> PatchesFrom(const framework::JTokenPtr& patches) {
    std::map<std::string, Patch> out;
    if (!patches || !patches->IsObject()) return out;
    for (const auto& [name, value] : *patches->AsObject()) {
        if (!UpdateManager::ToPath(name)) {
            engine::Log::Error("热更新出错: refused patch name \"" + name + "\" (not a plain file name)");
            continue;
        }
        if (!value || !value->IsObject()) {
            engine::Log::Error("热更新出错: patch \"" + name + "\" is not an object");
            continue;
        }
        if (out.size() == UpdateManager::MAX_PATCHES) {
            engine::Log::Error("热更新出错: more than " + std::to_string(UpdateManager::MAX_PATCHES) +
                               " patches; the rest is ignored");
            break;
        }
        out[name] = PatchFrom(*value);
    }
    return out;
}

std::string Replace(std::string text, std::string_view what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

PatchIndex PatchIndex::FromAnswer(const framework::JObject& p, int appVersion) {
    PatchIndex index;
    index.Version = p["Version"] ? p["Version"]->OptInt(appVersion) : appVersion;
    index.PatchVersion = p["PatchVersion"] ? p["PatchVersion"]->OptInt(0) : 0;
    if (p["URL"]) index.PatchBaseURL = p["URL"]->OptString();
    if (p["Info"]) index.PatchInfo = p["Info"]->OptString();
    index.Patches = PatchesFrom(p["Patches"]);
    index.Recount();
    return index;
}

std::optional<PatchIndex> PatchIndex::FromLocalJson(std::string_view json, int appVersion) {
    framework::JObjectPtr o;
    try {
        o = framework::JObject::Parse(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!o) return std::nullopt;
    PatchIndex index;
    index.Version = (*o)["Version"] ? (*o)["Version"]->OptInt(appVersion) : appVersion;
    index.PatchVersion = (*o)["PatchVersion"] ? (*o)["PatchVersion"]->OptInt(0) : 0;
    if ((*o)["PatchBaseURL"]) index.PatchBaseURL = (*o)["PatchBaseURL"]->OptString();
    index.Patches = PatchesFrom((*o)["Patches"]);
    index.Recount();
    return index;
}

std::string PatchIndex::ToLocalJson() const {
    auto o = std::make_shared<framework::JObject>();
    o->Add("Version", static_cast<int64_t>(Version));
    o->Add("PatchVersion", static_cast<int64_t>(PatchVersion));
    o->Add("PatchBaseURL", PatchBaseURL);
    auto patches = std::make_shared<framework::JObject>();
    for (const auto& [name, p] : Patches) {
        auto e = std::make_shared<framework::JObject>();
        e->Add("Version", static_cast<int64_t>(p.Version));
        e->Add("Size", static_cast<double>(p.Size));
        e->Add("MD5", p.MD5);
        patches->Add(name, e);
    }
    o->Add("Patches", patches);
    return o->ToString();
}

void PatchIndex::Recount() {
    TotalPatchSize = 0.0f;
    for (const auto& [name, p] : Patches)
        if (!p.MD5.empty()) TotalPatchSize += p.Size;
}

std::string PatchIndex::UrlOf(const std::string& name, const Patch& patch) const {
    return Replace(Replace(PatchBaseURL, "{0}", name), "{1}", std::to_string(patch.Version));
}

UpdateManager& UpdateManager::Ins() {
    if (_ins) return *_ins;
    engine::Node* node = engine::Node::Create("UpdateManager(AUTO)");
    engine::Engine::Get().scenes().DontDestroyOnLoad(node);
    node->AddComponent<UpdateManager>();
    return *_ins;
}

void UpdateManager::OnAttached() {
    _ins = this;
}

void UpdateManager::OnDetaching() {
    if (_ins == this) _ins = nullptr;
}

std::string UpdateManager::FlatName(std::string_view path) {
    return Replace(std::string(path), "/", FLAT_SEPARATOR);
}

std::optional<std::string> UpdateManager::ToPath(std::string_view flatName) {
    if (flatName.empty() || flatName.size() > 255 || flatName == "." || flatName == "..") return std::nullopt;
    if (flatName.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) return std::nullopt;
    // Dot names are the manager's own (index, staging folder, commit record), and so are temporary
    // files of an interrupted write.
    if (flatName.front() == '.' || flatName.ends_with(".part") ||
        flatName.ends_with(engine::PersistentData::TEMP_SUFFIX))
        return std::nullopt;
    std::string path = Replace(std::string(flatName), FLAT_SEPARATOR, "/");
    if (!engine::ResourceLoader::IsSafePath(path)) return std::nullopt;
    // No empty or dot-only components once the separators read as folders.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == ".") return std::nullopt;
        start = end + 1;
    }
    return path;
}

bool UpdateManager::IsAllowedUrl(std::string_view url) {
    std::string lower = Lower(std::string(url));
    bool https = lower.starts_with("https://");
    if (!https && !lower.starts_with("http://")) return false;
    std::string_view rest = std::string_view(lower).substr(https ? 8 : 7);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    if (lower.find_first_of(" \t\r\n") != std::string::npos) return false;
    if (https) return true;
    std::string_view host = authority;
    if (host.starts_with("[")) {
        host = host.substr(0, host.find(']') + 1);
        return host == "[::1]";
    }
    host = host.substr(0, host.find(':'));
    return host == "localhost" || host.starts_with("127.");
}

void UpdateManager::Init(int versionCode, bool enable, const fs::path& patchDir) {
    _enable = enable && !patchDir.empty();
    _local.reset();
    _new.reset();
    _main.reset();
    if (!_enable) return;
    _versionCode = versionCode;
    _dir = patchDir;
    std::error_code ec;
    fs::create_directories(_dir, ec);
    std::optional<std::string> packed = ReadFile(FileOf(INDEX_FILE));
    std::optional<PatchIndex> stored;
    if (packed) {
        std::optional<std::string> json = ClientConfig::Decode(*packed, ClientConfig::CurrentDESKey());
        if (json) stored = PatchIndex::FromLocalJson(*json, versionCode);
        if (!stored)
            engine::Log::Error("热更新出错: the local patch index cannot be read; patches are dropped");
    }
    // An interrupted update: a complete set (its commit record written) is finished, anything
    // less is dropped.
    if (fs::exists(StagingDir() / COMMIT_FILE, ec)) {
        if (Commit()) {
            engine::Log::Info("[UpdateManager] finished an interrupted update");
            stored = _local;
        }
    }
    DropStaging();
    bool keep = stored && stored->Version == versionCode;
    if (!keep) {
        // No readable index for this version: whatever was downloaded is not known to match, and
        // the loader would pick it up, so it goes.
        for (const auto& entry : fs::directory_iterator(_dir, ec))
            if (entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
        _local = PatchIndex{};
    } else {
        _local = std::move(stored);
    }
}

void UpdateManager::CheckUpdate(const std::string& url, framework::JObjectPtr customData,
                                IUpdateListener* listener) {
    if (!_enable || _checking) return;
    _url = url;
    _customData = std::move(customData);
    _listener = listener;
    SendCheck();
}

void UpdateManager::ClearListener(IUpdateListener* listener) {
    if (_listener == listener) _listener = nullptr;
}

void UpdateManager::SendCheck() {
    if (!IsAllowedUrl(_url)) {
        Error("update check address refused: " + _url);
        return;
    }
    auto p = std::make_shared<framework::JObject>();
    p->Add("version", static_cast<int64_t>(_versionCode));
    p->Add("patchVersion", static_cast<int64_t>(_local ? _local->PatchVersion : 0));
    if (_customData)
        for (const auto& [k, v] : *_customData) p->SetToken(k, v);
    _checking = true;
    engine::Ref<UpdateManager> self(this);
    framework::HttpManager::Ins().Post(
        _url, {{"P", p->ToString()}},
        [self](const std::optional<std::string>& error, const engine::WebRequest& www) {
            if (UpdateManager* m = self.Get()) m->OnAnswer(error, www.text());
        },
        {}, CHECK_TIMEOUT, engine::Ref<engine::Object>(this));
}

void UpdateManager::Error(const std::string& text) {
    if (_listener)
        _listener->OnError(text);
    else
        engine::Log::Error("热更新出错: " + text);
}

void UpdateManager::OnAnswer(const std::optional<std::string>& error, const std::string& body) {
    _checking = false;
    if (error) {
        Error(*error);
        return;
    }
    framework::JObjectPtr answer;
    try {
        answer = framework::JObject::Parse(body);
    } catch (const std::exception&) {
    }
    if (!answer) {
        Error("Response format error!");
        return;
    }
    if (auto e = (*answer)["E"]; e && e->IsString()) {
        Error(e->OptString());
        return;
    }
    framework::JTokenPtr p = (*answer)["P"];
    if (!p || !p->IsObject()) {
        Error("Response format error!");
        return;
    }
    const framework::JObject& po = *p->AsObject();
    int type = po["Type"] ? po["Type"]->OptInt(0) : 0;
    if (type == static_cast<int>(UpdateType::Patch)) {
        _new = PatchIndex::FromAnswer(po, _versionCode);
        _lastType = UpdateType::Patch;
        if (_listener) _listener->OnFindPatchUpdate(_new->PatchInfo, _new->TotalPatchSize);
    } else if (type == static_cast<int>(UpdateType::MainPak)) {
        MainPakIndex main;
        main.Version = po["Version"] ? po["Version"]->OptInt(_versionCode) : _versionCode;
        if (po["URL"]) main.URL = po["URL"]->OptString();
        if (po["Info"]) main.Info = po["Info"]->OptString();
        _main = main;
        _lastType = UpdateType::MainPak;
        if (_listener) _listener->OnFindMainUpdate(main.Info);
    } else if (type == static_cast<int>(UpdateType::NoUpdate)) {
        _new = PatchIndex::FromAnswer(po, _versionCode);
        _lastType = UpdateType::NoUpdate;
        if (_listener) _listener->OnVerifyStart();
        std::map<std::string, Patch> failing;
        if (VerifyLocal(failing)) {
            if (_listener) _listener->OnVerifySuccess();
            if (_listener) _listener->OnPassUpdate();
        } else {
            _new->Patches = std::move(failing);
            _new->Recount();
            if (_listener) _listener->OnFindPatchUpdate(_new->PatchInfo, _new->TotalPatchSize);
            if (_listener) _listener->OnVerifyFail();
        }
    }
}

bool UpdateManager::VerifyLocal(std::map<std::string, Patch>& failing) const {
    if (!_local) return true;
    for (const auto& [name, patch] : _local->Patches) {
        std::error_code ec;
        bool exists = fs::is_regular_file(FileOf(name), ec);
        bool bad;
        if (patch.MD5.empty()) {
            bad = exists;
        } else {
            std::optional<std::string> bytes = exists ? ReadFile(FileOf(name)) : std::nullopt;
            bad = !bytes || engine::Crypto::Md5Hex(*bytes) != Lower(patch.MD5);
        }
        if (bad) failing[name] = patch;
    }
    return failing.empty();
}

void UpdateManager::GoToMainUpdate() {
    if (!_enable || !_main) return;
    if (!IsAllowedUrl(_main->URL)) {
        Error("full package address refused: " + _main->URL);
        return;
    }
    if (openUrl) openUrl(_main->URL);
}

void UpdateManager::GotoPatchUpdate() {
    if (!_enable || !_new || !_local) return;
    _queue.clear();
    for (const auto& [name, patch] : _new->Patches) {
        if (_lastType == UpdateType::NoUpdate) {
            _queue.push_back(name);
            continue;
        }
        auto local = _local->Patches.find(name);
        if (local == _local->Patches.end() || patch.MD5.empty() || local->second.Version < patch.Version)
            _queue.push_back(name);
    }
    _fetchTotal = static_cast<int>(_queue.size());
    _fetchDone = 0;
    DropStaging();
    _pending = _local;
    std::reverse(_queue.begin(), _queue.end());
    FetchNext();
}

void UpdateManager::FetchNext() {
    while (!_queue.empty()) {
        std::string name = std::move(_queue.back());
        _queue.pop_back();
        const Patch patch = _new->Patches[name];
        int i = ++_fetchDone;
        if (patch.MD5.empty()) {
            if (_listener) _listener->OnPatchDownloadProgress(name, 1.0f, i, _fetchTotal);
            _pending->Patches[name] = patch;
            continue;
        }
        const std::string url = _new->UrlOf(name, patch);
        if (!IsAllowedUrl(url)) {
            _queue.clear();
            DropStaging();
            if (_listener) _listener->OnPatchDownloadFail("patch address refused: " + url);
            engine::Log::Error("热更新出错: patch address refused: " + url);
            return;
        }
        auto www = engine::WebRequest::Get(url);
        www->maxResponseBytes = MAX_PATCH_BYTES;
        engine::Ref<UpdateManager> self(this);
        const int total = _fetchTotal;
        framework::HttpManager::Ins().Send(
            www,
            [self, name, patch](const std::optional<std::string>& error, const engine::WebRequest& w) {
                UpdateManager* m = self.Get();
                if (!m) return;
                if (error) {
                    m->_queue.clear();
                    m->DropStaging();
                    if (m->_listener) m->_listener->OnPatchDownloadFail(*error);
                    return;
                }
                if (engine::Crypto::Md5Hex(w.text()) != Lower(patch.MD5)) {
                    m->_queue.clear();
                    m->DropStaging();
                    const std::string why = "MD5 of " + name + " does not match";
                    engine::Log::Error("热更新出错: " + why);
                    if (m->_listener) m->_listener->OnPatchDownloadFail(why);
                    return;
                }
                std::error_code ec;
                fs::create_directories(m->StagingDir(), ec);
                std::string writeError;
                if (!engine::PersistentData::WriteAtomic(m->StagingDir() / name, w.text(), writeError)) {
                    m->_queue.clear();
                    m->DropStaging();
                    const std::string why =
                        "cannot write " + (m->StagingDir() / name).string() + ": " + writeError;
                    engine::Log::Error("热更新出错: " + why);
                    if (m->_listener) m->_listener->OnPatchDownloadFail(why);
                    return;
                }
                m->_pending->Patches[name] = patch;
                m->FetchNext();
            },
            [self, name, i, total](float progress) {
                if (UpdateManager* m = self.Get(); m && m->_listener)
                    m->_listener->OnPatchDownloadProgress(name, progress, i, total);
            },
            DOWNLOAD_TIMEOUT, engine::Ref<engine::Object>(this));
        return;
    }
    FinishFetch();
}

void UpdateManager::FinishFetch() {
    _pending->Version = _versionCode;
    _pending->PatchVersion = _new->PatchVersion;
    _pending->PatchBaseURL = _new->PatchBaseURL;
    // The set is complete and verified: the commit record makes it the new one. From here a kill
    // is finished by the next Init, before anything loads.
    std::error_code ec;
    fs::create_directories(StagingDir(), ec);
    std::optional<std::string> sealed = Seal(*_pending);
    std::string writeError = "cannot seal the index";
    if (!sealed || !engine::PersistentData::WriteAtomic(StagingDir() / COMMIT_FILE, *sealed, writeError)) {
        engine::Log::Error("热更新出错: cannot write the patch set in " + StagingDir().string() + ": " +
                           writeError);
        DropStaging();
        if (_listener) _listener->OnPatchDownloadFail("cannot write the patch set");
        return;
    }
    if (!Commit()) {
        if (_listener) _listener->OnPatchDownloadFail("cannot apply the patch set");
        return;
    }
    if (_listener) _listener->OnPatchDownloadFinish();
    SendCheck();
}

std::optional<std::string> UpdateManager::Seal(const PatchIndex& index) {
    ClientConfig::DESKey key = ClientConfig::CurrentDESKey();
    std::optional<std::string> sealed = engine::Crypto::DesCbcEncrypt(index.ToLocalJson(), key.key, key.iv);
    if (!sealed) return std::nullopt;
    return engine::Base64::Encode(*sealed);
}

bool UpdateManager::Commit() {
    std::optional<std::string> sealed = ReadFile(StagingDir() / COMMIT_FILE);
    std::optional<std::string> json =
        sealed ? ClientConfig::Decode(*sealed, ClientConfig::CurrentDESKey()) : std::nullopt;
    std::optional<PatchIndex> index = json ? PatchIndex::FromLocalJson(*json, _versionCode) : std::nullopt;
    if (!index) {
        engine::Log::Error("热更新出错: the staged patch set cannot be read; it is dropped");
        DropStaging();
        return false;
    }
    std::error_code ec;
    for (const auto& [name, patch] : index->Patches) {
        const fs::path staged = StagingDir() / name;
        if (patch.MD5.empty()) {
            fs::remove(FileOf(name), ec);
        } else if (fs::is_regular_file(staged, ec)) {
            fs::rename(staged, FileOf(name), ec);
            if (ec) {
                engine::Log::Error("热更新出错: cannot move " + staged.string() + ": " + ec.message());
                return false;
            }
        }
        // A staged file already moved by an earlier, interrupted commit is in place.
    }
    std::string writeError;
    if (!engine::PersistentData::WriteAtomic(FileOf(INDEX_FILE), *sealed, writeError)) {
        engine::Log::Error("热更新出错: cannot write the local patch index in " + _dir.string() + ": " +
                           writeError);
        return false;
    }
    _local = std::move(index);
    DropStaging();
    return true;
}

void UpdateManager::DropStaging() {
    std::error_code ec;
    fs::remove_all(StagingDir(), ec);
}

}  // namespace client
