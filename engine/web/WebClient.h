#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/web/WebRequest.h"

namespace engine {

// Runs web requests on one libcurl multi handle, polled on the main thread: Poll moves every
// transfer on without blocking and finishes the ones that ended, so results only ever change
// inside Poll. http and https only (TLS peer and host verified), plus file:/// for local files,
// which is read at Start. At most maxActive transfers run (MAX_ACTIVE unless set); Start refuses
// more. Destroying the client aborts whatever still runs.
class WebClient {
public:
    static constexpr int MAX_ACTIVE = 32;

    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts request; returns false when it is finished at once instead (a file:/// read, an
    // unsupported address, or MAX_ACTIVE transfers already running), with its error set.
    bool Start(const WebRequestPtr& request);
    // Moves transfers on, drops aborted ones, finishes those that ended. Never blocks.
    void Poll();
    // Transfers started and not yet finished or dropped.
    int ActiveCount() const { return static_cast<int>(_active.size()); }
    bool HasRoom() const { return ActiveCount() < maxActive; }
    // Concurrent transfers allowed (at least 1).
    int maxActive = MAX_ACTIVE;

    // Seconds on a monotonic wall clock; tests replace its source.
    double Now() const;
    void SetTimeSource(std::function<double()> now) { _now = std::move(now); }

    // Runs request to its end on the calling thread, waiting at most timeoutSeconds (0: the
    // request's own time-out). For synchronous reads only; blocks.
    static void FetchNow(WebRequest& request, double timeoutSeconds);

private:
    struct Transfer;
    // Sets every option of a transfer of request on the easy handle; returns its header list.
    static void* Configure(void* easy, WebRequest& request, char* errorBuffer);
    // Records how a transfer ended on request.
    static void Complete(WebRequest& request, void* easy, int curlCode, const char* errorBuffer);
    // Reads a file:/// address into request and finishes it.
    static void ReadLocal(WebRequest& request);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* request);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* request);
    static int OnProgress(void* request, long long dlTotal, long long dlNow, long long, long long);

    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _active;
    std::function<double()> _now;
};

}  // namespace engine
