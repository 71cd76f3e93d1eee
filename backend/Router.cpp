#include "backend/Router.h"

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <memory>

#include "backend/Envelope.h"
#include "backend/Log.h"

namespace backend {
namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kOriginalEncoding = "X-Hm-Body-Encoding";

// The port of a socket address (v4 or v6) and its address text.
bool Endpoint(const sockaddr_storage& a, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (a.ss_family == AF_INET6) {
        auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    } else {
        return false;
    }
    ip = text;
    return true;
}

// The connected socket a request arrived on: the one whose peer is the request's remote end and
// whose local port is the request's local port. The worker answering the request owns it, so it
// stays open while the handler runs; other descriptors (some may be closing on other threads) are
// only looked at, never changed. -1 when not found.
int RequestSocket(const httplib::Request& request) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* d = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(d->d_name, &end, 10);
        if (end == d->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        struct stat st {};
        if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_storage peer{}, local{};
        socklen_t peerLen = sizeof peer, localLen = sizeof local;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        std::string peerIp, localIp;
        int peerPort = 0, localPort = 0;
        if (!Endpoint(peer, peerIp, peerPort) || !Endpoint(local, localIp, localPort)) continue;
        if (peerPort == request.remote_port && peerIp == request.remote_addr &&
            localPort == request.local_port) {
            found = static_cast<int>(fd);
            break;
        }
    }
    closedir(dir);
    return found;
}

// Drops the request's connection with a reset: linger 0 makes the close that follows send RST, and
// shutting both directions makes the server's own answer fail, so it closes the socket.
void ResetConnection(const httplib::Request& request) {
    int fd = RequestSocket(request);
    if (fd < 0) {
        Log::Error("reset fault: the request's socket was not found; answering 500 instead");
        return;
    }
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    shutdown(fd, SHUT_RDWR);
}

// Sends the first half of the answer already in response, then drops the connection.
void TruncateAnswer(httplib::Response& response) {
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    std::string type = response.get_header_value("Content-Type");
    if (type.empty()) type = kJson;
    size_t half = body->size() / 2;
    response.set_content_provider(body->size(), type,
                                  [body, half](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset >= half) return false;
                                      sink.write(body->data() + offset, half - offset);
                                      return true;
                                  });
}

// An answer of `bytes` bytes that is one JSON object, {"P":{"pad":"xx…"}}, made piece by piece so
// its size costs no memory here.
void OversizeAnswer(httplib::Response& response, std::int64_t bytes) {
    static const std::string head = "{\"P\":{\"pad\":\"", tail = "\"}}";
    size_t total = std::max<size_t>(static_cast<size_t>(bytes), head.size() + tail.size());
    response.status = 200;
    response.set_content_provider(
        total, kJson, [total](size_t offset, size_t length, httplib::DataSink& sink) {
            char chunk[16384];
            size_t n = std::min(length, sizeof chunk);
            for (size_t i = 0; i < n; ++i) {
                size_t at = offset + i;
                chunk[i] = at < head.size()            ? head[at]
                           : at >= total - tail.size() ? tail[at - (total - tail.size())]
                                                       : 'x';
            }
            return sink.write(chunk, n);
        });
}

}  // namespace

Router::Router(FaultTable& faults, std::function<std::int64_t()> now, RequestLog* requests)
    : _faults(faults), _now(std::move(now)), _requests(requests) {}

std::string Router::ApiPath(std::string_view name) {
    std::string path = "/api/";
    for (char c : name)
        path += c == '.' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

void Router::Api(std::string_view name, ApiHandler handler) {
    std::string path = ApiPath(name);
    _apiPaths.push_back(path);
    _routes.push_back(
        {true, path, [this, handler = std::move(handler)](const httplib::Request& q, httplib::Response& r) {
             AnswerApi(handler, q, r);
         }});
}

void Router::Get(std::string pattern, PageHandler handler) {
    _routes.push_back({false, std::move(pattern), std::move(handler)});
}

void Router::Post(std::string pattern, PageHandler handler, BodyLog log) {
    _routes.push_back({true, std::move(pattern), std::move(handler), log});
}

std::vector<std::string> Router::ApiPaths() const {
    return _apiPaths;
}

std::string Router::BodyEncoding(const httplib::Request& request) {
    return request.get_header_value(kOriginalEncoding);
}

void Router::AnswerApi(const ApiHandler& handler, const httplib::Request& request,
                       httplib::Response& response) {
    auto decoded = Envelope::Decode(request.body, BodyEncoding(request));
    if (!decoded.Ok()) {
        response.status = 400;
        response.set_content(Envelope::Error(decoded.error), kJson);
        return;
    }
    RequestContext context{request.remote_addr, _now()};
    ApiAnswer answer;
    try {
        answer = handler(decoded.params, context);
    } catch (const std::exception& e) {
        Log::Error(request.path + ": " + e.what());
        answer = ApiAnswer::Fail("Internal error", 500);
    }
    response.status = answer.status;
    response.set_content(
        answer.error.empty() ? Envelope::Payload(answer.payload) : Envelope::Error(answer.error), kJson);
}

PageHandler Router::Guard(PageHandler handler, BodyLog log) {
    return [this, handler = std::move(handler), log](const httplib::Request& request,
                                                     httplib::Response& response) {
        if (_requests && request.path.rfind("/control/", 0) != 0)
            _requests->Record(request.path, BodyEncoding(request), request.get_header_value("Content-Type"),
                              log == BodyLog::Keep ? request.body : std::string());
        auto fault = _faults.Take(request.path);
        if (!fault) {
            handler(request, response);
            return;
        }
        if (fault->delayMs > 0 && !_faults.Sleep(std::chrono::milliseconds(fault->delayMs))) {
            response.status = 503;
            response.set_content("Stopping", "text/plain");
            return;
        }
        switch (fault->kind) {
            case FaultRule::Kind::None:
            case FaultRule::Kind::Delay:
                handler(request, response);
                return;
            case FaultRule::Kind::Http500:
                response.status = 500;
                response.set_content(fault->text.empty() ? "Internal Server Error" : fault->text,
                                     "text/plain");
                return;
            case FaultRule::Kind::Malformed:
                response.status = 200;
                response.set_content(
                    fault->text.empty() ? "<html><body>Bad Gateway</body></html>" : fault->text, kJson);
                return;
            case FaultRule::Kind::Error:
                response.status = 200;
                response.set_content(Envelope::Error(fault->text.empty() ? "Injected error" : fault->text),
                                     kJson);
                return;
            case FaultRule::Kind::Reset:
                ResetConnection(request);
                response.status = 500;
                response.set_content("Connection reset", "text/plain");
                return;
            case FaultRule::Kind::Truncate:
                handler(request, response);
                TruncateAnswer(response);
                return;
            case FaultRule::Kind::Oversize:
                OversizeAnswer(response, fault->bytes);
                return;
        }
    };
}

void Router::Mount(httplib::Server& server) {
    // The server would inflate a "deflate" body itself, expecting a zlib header the centre does not
    // send, and refuse it. The header is moved aside before the body is read, so the body arrives
    // as sent; the request object is the server's own mutable one, handed here as const.
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        auto& mutableRequest = const_cast<httplib::Request&>(request);
        auto encoding = mutableRequest.get_header_value("Content-Encoding");
        mutableRequest.headers.erase("Content-Encoding");
        mutableRequest.headers.erase(kOriginalEncoding);
        if (!encoding.empty()) mutableRequest.headers.emplace(kOriginalEncoding, encoding);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    for (auto& route : _routes) {
        auto guarded = Guard(route.handler, route.log);
        if (route.post)
            server.Post(route.pattern, guarded);
        else
            server.Get(route.pattern, guarded);
    }
    server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty() || response.has_header("Content-Length")) return;
        // The library's own refusals (unknown path, body too large, malformed request) arrive here
        // without a body.
        std::string text = response.status == 404   ? "No such request: " + request.path
                           : response.status == 413 ? std::string("Request body too large")
                                                    : "HTTP " + std::to_string(response.status);
        if (request.path.rfind("/api/", 0) == 0) {
            response.set_content(Envelope::Error(text), kJson);
        } else if (request.path.rfind("/ucenter/", 0) == 0) {
            // The account service's forms are answered {"code", "msg"} even when refused here.
            auto answer = std::make_shared<framework::JObject>();
            answer->Add("code", static_cast<std::int64_t>(response.status));
            answer->Add("msg", text);
            response.set_content(answer->ToString(), kJson);
        } else {
            response.set_content(text + "\n", "text/plain");
        }
    });
    server.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            std::string what = "unknown exception";
            try {
                if (error) std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Log::Error(request.path + ": " + what);
            response.status = 500;
            response.set_content(Envelope::Error("Internal error"), kJson);
        });
}

}  // namespace backend
