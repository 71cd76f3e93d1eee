#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Ordered form fields of a POST, sent as application/x-www-form-urlencoded.
using WebForm = std::vector<std::pair<std::string, std::string>>;

enum class WebMethod { Get, Post, Head };

// One HTTP(S) transfer ("www"): what to send, then what came back. Results are written only by
// the WebClient that runs it, on the main thread; once isDone() they no longer change.
class WebRequest {
public:
    // Answers larger than this fail with an error unless the request sets its own cap.
    static constexpr std::size_t DEFAULT_MAX_RESPONSE_BYTES = 16u * 1024u * 1024u;

    // A GET of url.
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A POST of form fields, URL-encoded in order.
    static std::shared_ptr<WebRequest> PostForm(std::string url, const WebForm& form);
    // A POST of body as is, with that Content-Type.
    static std::shared_ptr<WebRequest> PostRaw(std::string url, std::string body, std::string contentType);
    // A HEAD of url (no body is read).
    static std::shared_ptr<WebRequest> Head(std::string url);

    // Adds a request header (sent in the order added; a later one of the same name also goes).
    void SetRequestHeader(std::string name, std::string value);
    // Form fields URL-encoded the way PostForm sends them ("a=1&b=x+y").
    static std::string EncodeForm(const WebForm& form);

    std::string url;
    WebMethod method = WebMethod::Get;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Largest answer body accepted; a larger one aborts the transfer with an error.
    std::size_t maxResponseBytes = DEFAULT_MAX_RESPONSE_BYTES;
    // Transport time-out in wall seconds (0: none). The queue in front of the client keeps its own.
    double timeoutSeconds = 0.0;

    // True once the transfer finished, failed or was aborted.
    bool isDone() const { return _done; }
    // True when Abort was called before it finished; an aborted request reports nothing.
    bool isAborted() const { return _aborted; }
    // The error text of a finished request ("" on success): a transport error, a too-large answer,
    // or the status line of an HTTP status of 400 or more ("HTTP/1.1 500 Internal Server Error").
    const std::string& error() const { return _error; }
    // HTTP status of the answer (0 when none arrived).
    long responseCode() const { return _responseCode; }
    // The answer body (bytes; received so far while running).
    const std::string& text() const { return _received; }
    // The first answer header of that name (case-insensitive), or none.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    // Fraction of the body received: bytes over Content-Length when known, else 0; 1 when done.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const { return _received.size(); }

    // Stops the transfer at the client's next poll; nothing is reported for it afterwards.
    void Abort() { _aborted = true; }
    // Finishes a request that has not finished with an error (a queue that refuses it or gives up
    // on it); no effect on a finished one.
    void Refuse(std::string error) {
        if (!_done) Finish(std::move(error));
    }

private:
    friend class WebClient;
    void Finish(std::string error) {
        _error = std::move(error);
        _done = true;
    }

    bool _done = false;
    bool _aborted = false;
    bool _tooLarge = false;
    std::string _error;
    long _responseCode = 0;
    std::string _statusLine;
    std::string _received;
    std::uint64_t _expected = 0;
    std::vector<std::pair<std::string, std::string>> _responseHeaders;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

}  // namespace engine
