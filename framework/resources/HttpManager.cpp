#include "framework/resources/HttpManager.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/web/Reachability.h"

namespace framework {

HttpManager* HttpManager::_ins = nullptr;

namespace {

bool OwnerGone(const HttpRequest& r) {
    if (!r.owned) return false;
    engine::Object* o = r.owner.Get();
    return !o || o->IsDestroying();
}

}  // namespace

HttpManager& HttpManager::Ins() {
    if (_ins) return *_ins;
    engine::Node* node = engine::Node::Create("HttpManager(Auto)");
    engine::Engine::Get().scenes().DontDestroyOnLoad(node);
    node->AddComponent<HttpManager>();
    return *_ins;
}

void HttpManager::OnAttached() {
    _ins = this;
}

void HttpManager::OnDetaching() {
    if (_ins == this) _ins = nullptr;
}

void HttpManager::Awake() {}

engine::WebRequestPtr HttpManager::Get(std::string url, HttpResponse onResponse, HttpProgress onProgress,
                                       double TimeOut, engine::Ref<engine::Object> owner) {
    return Send(engine::WebRequest::Get(std::move(url)), std::move(onResponse), std::move(onProgress),
                TimeOut, owner);
}

engine::WebRequestPtr HttpManager::Post(std::string url, const engine::WebForm& form, HttpResponse onResponse,
                                        HttpProgress onProgress, double timeOut,
                                        engine::Ref<engine::Object> owner) {
    return Send(engine::WebRequest::PostForm(std::move(url), form), std::move(onResponse),
                std::move(onProgress), timeOut, owner);
}

engine::WebRequestPtr HttpManager::Send(engine::WebRequestPtr www, HttpResponse onResponse,
                                        HttpProgress onProgress, double timeOut,
                                        engine::Ref<engine::Object> owner) {
    if (Count() >= MAX_QUEUED) {
        engine::Log::Error("HttpManager: " + std::to_string(MAX_QUEUED) +
                           " requests already waiting, refused " + www->url);
        www->Refuse("Too many requests");
        if (onResponse) onResponse(www->error(), *www);
        return www;
    }
    HttpRequest r;
    r.www = std::move(www);
    r.onDone = std::move(onResponse);
    r.onProgress = std::move(onProgress);
    r.AddTime = _client->Now();
    r.TimeOut = timeOut;
    r.owned = owner.Get() != nullptr;
    r.owner = owner;
    if (_client->HasRoom()) {
        _client->Start(r.www);
        r.started = true;
    }
    _reqests.push_back(std::move(r));
    return _reqests.back().www;
}

void HttpManager::Update() {
    _client->Poll();
    engine::Reachability::Poll(*_client);
    for (HttpRequest& r : _reqests) {
        if (!_client->HasRoom()) break;
        if (r.started || r.www->isAborted() || OwnerGone(r)) continue;
        _client->Start(r.www);
        r.started = true;
    }
    Walk();
}

void HttpManager::Walk() {
    std::vector<HttpRequest> walking;
    walking.swap(_reqests);
    _walking = walking.size();  // unanswered ones taken out: the not yet walked and the kept
    std::vector<HttpRequest> kept;
    kept.reserve(walking.size());
    const double now = _client->Now();
    for (HttpRequest& r : walking) {
        engine::WebRequest& www = *r.www;
        if (www.isAborted() || OwnerGone(r)) {
            www.Abort();
            --_walking;
            continue;
        }
        if (!www.isDone()) {
            if (r.TimeOut > 0 && now - r.AddTime >= r.TimeOut) {
                www.Abort();
                www.Refuse(TIMEOUT_ERROR);  // readers of the www alone see the time-out too
                --_walking;
                if (r.onDone) r.onDone(std::string(TIMEOUT_ERROR), www);
                continue;
            }
            if (r.onProgress) r.onProgress(www.downloadProgress());
            kept.push_back(std::move(r));  // still counted in _walking
            continue;
        }
        --_walking;
        if (r.onDone)
            r.onDone(www.error().empty() ? std::nullopt : std::optional<std::string>(www.error()), www);
        if (r.onProgress) r.onProgress(www.downloadProgress());
    }
    // Requests queued by the callbacks above go after the ones still running.
    for (HttpRequest& r : _reqests) kept.push_back(std::move(r));
    _reqests = std::move(kept);
    _walking = 0;
}

void HttpManager::OnDestroy() {
    for (HttpRequest& r : _reqests) r.www->Abort();
    _reqests.clear();
}

}  // namespace framework
