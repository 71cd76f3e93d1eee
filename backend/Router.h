#pragma once
#include <httplib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Faults.h"
#include "backend/RequestLog.h"
#include "framework/json/JToken.h"

namespace backend {

// Who sent a request and when it arrived.
struct RequestContext {
    std::string remote;
    std::int64_t now = 0;
};

// What an envelope request answers: {"P": payload}, or {"E": error} when error is set. A status
// other than 200 tells the client the request was not taken (it sends it again); {"E"} with 200
// tells it the request was taken and refused.
struct ApiAnswer {
    int status = 200;
    framework::JTokenPtr payload;
    std::string error;

    static ApiAnswer Ok(framework::JTokenPtr payload) { return {200, std::move(payload), {}}; }
    static ApiAnswer Fail(std::string error, int status = 200) { return {status, nullptr, std::move(error)}; }
};

using ApiHandler = std::function<ApiAnswer(const framework::JObjectPtr& params, const RequestContext&)>;
using PageHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

// The back-end's routes. Endpoint groups add envelope requests by name ("Report.Upload" answers
// POST /api/report/upload) and plain pages by path pattern; Mount installs them all on a server,
// each behind the fault table.
class Router {
public:
    // With a request log, every routed request is recorded there before anything else happens.
    Router(FaultTable& faults, std::function<std::int64_t()> now, RequestLog* requests = nullptr);

    // The path of an envelope request: "/api/" + the name in lower case with "." as "/".
    static std::string ApiPath(std::string_view name);
    void Api(std::string_view name, ApiHandler handler);
    // A plain route; pattern is a cpp-httplib path pattern (a regular expression).
    // What the request log keeps of a route's requests: Omit records them without their body
    // (forms that carry a password, token or card number).
    enum class BodyLog { Keep, Omit };
    void Get(std::string pattern, PageHandler handler);
    void Post(std::string pattern, PageHandler handler, BodyLog log = BodyLog::Keep);
    // Every envelope path registered, in order.
    std::vector<std::string> ApiPaths() const;
    void Mount(httplib::Server& server);

    // Content-Encoding of the request as sent (the server's own decoding is bypassed so the raw
    // DEFLATE body reaches the decoder as it was sent).
    static std::string BodyEncoding(const httplib::Request& request);

private:
    struct Route {
        bool post;
        std::string pattern;
        PageHandler handler;
        BodyLog log = BodyLog::Keep;
    };
    PageHandler Guard(PageHandler handler, BodyLog log);
    void AnswerApi(const ApiHandler& handler, const httplib::Request& request, httplib::Response& response);

    FaultTable& _faults;
    std::function<std::int64_t()> _now;
    RequestLog* _requests;
    std::vector<Route> _routes;
    std::vector<std::string> _apiPaths;
};

}  // namespace backend
