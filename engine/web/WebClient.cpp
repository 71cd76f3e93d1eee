#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string_view>

namespace engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string TooLarge(const WebRequest& r) {
    return "Response too large: more than " + std::to_string(r.maxResponseBytes) + " bytes";
}

}  // namespace

struct WebClient::Transfer {
    WebRequestPtr request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool ended = false;
};

// libcurl (and the TLS library under it) is set up by the first transfer: a game with no back end
// configured never pays its start-up time or its memory.
WebClient::WebClient() = default;

WebClient::~WebClient() {
    for (auto& t : _active) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        t->request->_aborted = true;
        t->request->Refuse("Aborted");
    }
    _active.clear();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

double WebClient::Now() const {
    if (_now) return _now();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::size_t WebClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const std::size_t len = size * count;
    if (r->_received.size() + len > r->maxResponseBytes) {
        r->_tooLarge = true;
        return 0;  // anything but len stops the transfer
    }
    r->_received.append(data, len);
    return len;
}

std::size_t WebClient::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const std::size_t len = size * count;
    std::string_view line = Trim(std::string_view(data, len));
    if (StartsWithNoCase(line, "HTTP/")) {
        // A new answer (after a redirect or a 100 Continue) replaces the headers seen so far.
        r->_statusLine = std::string(line);
        r->_responseHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        r->_responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                         std::string(Trim(line.substr(colon + 1))));
    }
    return len;
}

int WebClient::OnProgress(void* user, long long dlTotal, long long, long long, long long) {
    auto* r = static_cast<WebRequest*>(user);
    if (dlTotal > 0) {
        r->_expected = static_cast<std::uint64_t>(dlTotal);
        if (r->_expected > r->maxResponseBytes) {
            r->_tooLarge = true;
            return 1;  // announced length already over the cap
        }
    }
    return 0;
}

void* WebClient::Configure(void* handle, WebRequest& r, char* errorBuffer) {
    CURL* easy = static_cast<CURL*>(handle);
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "HangarMerge/" HM_VERSION);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClient::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebClient::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebClient::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);
    if (r.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
    if (r.method == WebMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
    } else if (r.method == WebMethod::Head) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    }
    // No "Expect: 100-continue" pause before larger bodies.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : r.headers) {
        // "Name;" is curl's form for a header sent with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        if (curl_slist* next = curl_slist_append(list, line.c_str())) list = next;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    return list;
}

void WebClient::Complete(WebRequest& r, void* handle, int code, const char* errorBuffer) {
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(handle), CURLINFO_RESPONSE_CODE, &status);
    r._responseCode = status;
    if (r._tooLarge) {
        r.Finish(TooLarge(r));
    } else if (code != CURLE_OK) {
        r.Finish(errorBuffer && *errorBuffer ? std::string(errorBuffer)
                                             : std::string(curl_easy_strerror(static_cast<CURLcode>(code))));
    } else if (status >= 400) {
        r.Finish(r._statusLine.empty() ? "HTTP " + std::to_string(status) : r._statusLine);
    } else {
        r.Finish({});
    }
}

void WebClient::ReadLocal(WebRequest& r) {
    const std::string file = r.url.substr(std::string_view("file://").size());
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        r.Finish("Cannot read " + file);
        return;
    }
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (r._received.size() + got > r.maxResponseBytes) {
            r._tooLarge = true;
            r._received.clear();
            r.Finish(TooLarge(r));
            return;
        }
        r._received.append(buffer, got);
    }
    r.Finish(in.bad() ? "Cannot read " + file : std::string());
}

bool WebClient::Start(const WebRequestPtr& request) {
    WebRequest& r = *request;
    if (StartsWithNoCase(r.url, "file://")) {
        ReadLocal(r);
        return false;
    }
    if (!StartsWithNoCase(r.url, "http://") && !StartsWithNoCase(r.url, "https://")) {
        r.Finish("Unsupported address: " + r.url);
        return false;
    }
    if (!HasRoom()) {
        r.Finish("Too many requests");
        return false;
    }
    if (!_multi) {
        GlobalInit();
        _multi = curl_multi_init();
        if (!_multi) {
            r.Finish("Cannot start a transfer");
            return false;
        }
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->easy = curl_easy_init();
    if (!t->easy) {
        r.Finish("Cannot start a transfer");
        return false;
    }
    t->headers = static_cast<curl_slist*>(Configure(t->easy, r, t->errorBuffer));
    curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), t->easy) != CURLM_OK) {
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        r.Finish("Cannot start a transfer");
        return false;
    }
    _active.push_back(std::move(t));
    return true;
}

void WebClient::Poll() {
    auto* multi = static_cast<CURLM*>(_multi);
    for (auto& t : _active) {
        if (t->request->isAborted()) {
            t->request->Refuse("Aborted");  // keeps an error the owner already gave it
            t->ended = true;
        }
    }
    for (auto& t : _active) {
        if (t->ended) curl_multi_remove_handle(multi, t->easy);
    }
    if (std::any_of(_active.begin(), _active.end(), [](const auto& t) { return !t->ended; })) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t || t->ended) continue;
            Complete(*t->request, t->easy, msg->data.result, t->errorBuffer);
            curl_multi_remove_handle(multi, t->easy);
            t->ended = true;
        }
    }
    std::erase_if(_active, [](const std::unique_ptr<Transfer>& t) {
        if (!t->ended) return false;
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        return true;
    });
}

void WebClient::FetchNow(WebRequest& r, double timeoutSeconds) {
    if (StartsWithNoCase(r.url, "file://")) {
        ReadLocal(r);
        return;
    }
    if (!StartsWithNoCase(r.url, "http://") && !StartsWithNoCase(r.url, "https://")) {
        r.Finish("Unsupported address: " + r.url);
        return;
    }
    GlobalInit();
    CURL* easy = curl_easy_init();
    if (!easy) {
        r.Finish("Cannot start a transfer");
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    auto* list = static_cast<curl_slist*>(Configure(easy, r, errorBuffer));
    if (timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
    const CURLcode code = curl_easy_perform(easy);
    Complete(r, easy, code, errorBuffer);
    curl_easy_cleanup(easy);
    curl_slist_free_all(list);
}

}  // namespace engine
