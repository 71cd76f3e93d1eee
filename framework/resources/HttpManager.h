#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"

namespace framework {

// Called once when a request ends: no error text on success, else the transport's error, the
// HTTP status line of a failed status, or TIMEOUT_ERROR.
using HttpResponse =
    std::function<void(const std::optional<std::string>& error, const engine::WebRequest& www)>;
// Called every frame a request is walked with its download fraction (0..1).
using HttpProgress = std::function<void(float progress)>;

// One queued request.
struct HttpRequest {
    engine::WebRequestPtr www;
    HttpResponse onDone;
    HttpProgress onProgress;
    // Wall seconds (the client's clock) when queued, and the time-out (0 or less: none).
    double AddTime = 0.0;
    double TimeOut = 0.0;
    // When set, the request is dropped without a call once this object is gone.
    engine::Ref<engine::Object> owner;
    bool owned = false;
    bool started = false;
};

// The web-request queue: one hidden object "HttpManager(Auto)" kept across scene loads, made on
// first use. Every frame it polls the transport, then walks the queue in order: a running
// request past its time-out completes with "TimeOut" and is dropped (its transfer stopped); a
// finished one is dropped and completes with its error or none; then progress is reported.
// Completions therefore only ever run from the frame loop on the main thread. A request whose
// owner is gone, or whose www was aborted, is dropped with no call. At most MAX_QUEUED requests
// wait; one more is refused at once with the error "Too many requests". Destroying the object
// (a new engine) drops everything unanswered.
class HttpManager : public engine::Component {
public:
    static constexpr const char* TIMEOUT_ERROR = "TimeOut";
    static constexpr double DEFAUT_TIMEOUT = 20.0;
    static constexpr std::size_t MAX_QUEUED = 512;

    // The live instance, made (with its object) when there is none.
    static HttpManager& Ins();
    // The live instance or nullptr; never makes one.
    static HttpManager* Current() { return _ins; }

    engine::WebRequestPtr SimpleGet(std::string url, HttpResponse onResponse, HttpProgress onProgress = {},
                                    engine::Ref<engine::Object> owner = {}) {
        return Get(std::move(url), std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT, owner);
    }
    engine::WebRequestPtr Get(std::string url, HttpResponse onResponse, HttpProgress onProgress,
                              double TimeOut, engine::Ref<engine::Object> owner = {});
    engine::WebRequestPtr SimplePost(std::string url, const engine::WebForm& form, HttpResponse onResponse,
                                     HttpProgress onProgress = {}, engine::Ref<engine::Object> owner = {}) {
        return Post(std::move(url), form, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT,
                    owner);
    }
    engine::WebRequestPtr Post(std::string url, const engine::WebForm& form, HttpResponse onResponse,
                               HttpProgress onProgress, double timeOut,
                               engine::Ref<engine::Object> owner = {});
    // Queues any prepared request (raw POST bodies, headers, a cap of its own).
    engine::WebRequestPtr Send(engine::WebRequestPtr www, HttpResponse onResponse, HttpProgress onProgress,
                               double timeOut, engine::Ref<engine::Object> owner = {});

    // Requests queued and not yet answered.
    std::size_t Count() const { return _reqests.size() + _walking; }
    engine::WebClient& client() { return *_client; }

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnAttached() override;
    void OnDetaching() override;

private:
    void Walk();

    static HttpManager* _ins;
    std::unique_ptr<engine::WebClient> _client = std::make_unique<engine::WebClient>();
    std::vector<HttpRequest> _reqests;
    // Requests taken out of _reqests by the walk in progress (they still count against the bound).
    std::size_t _walking = 0;
};

}  // namespace framework
