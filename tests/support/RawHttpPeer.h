#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback HTTP/1.1 peer that hands its handler the request body exactly as it came over the
// wire: no content decoding (cpp-httplib's server inflates a "Content-Encoding: deflate" body as
// zlib data and refuses raw DEFLATE). One request per connection, answered with
// "Connection: close". Each connection is served on a thread of its own, so a handler that waits
// does not hold up the others; handlers must be thread-safe.
class RawHttpPeer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
        std::string Header(const std::string& lowerName) const {
            auto it = headers.find(lowerName);
            return it == headers.end() ? std::string() : it->second;
        }
    };
    struct Response {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        // When set, only this many bytes of the whole answer (status line and headers included)
        // are sent before the connection is closed.
        long cutAfter = -1;
        // Wall time to wait before answering.
        std::chrono::milliseconds delay{0};
    };
    using Handler = std::function<Response(const Request&)>;

    explicit RawHttpPeer(Handler handler) : _handler(std::move(handler)) {}
    ~RawHttpPeer() { Stop(); }
    RawHttpPeer(const RawHttpPeer&) = delete;
    RawHttpPeer& operator=(const RawHttpPeer&) = delete;

    // Listens on a free 127.0.0.1 port; returns "http://127.0.0.1:PORT".
    std::string Start() {
        _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 64);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _running = true;
        _thread = std::thread([this] { Loop(); });
        return Base();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    void Stop() {
        _running = false;
        if (_thread.joinable()) _thread.join();
        for (auto& t : _workers)
            if (t.joinable()) t.join();
        _workers.clear();
        if (_listen >= 0) ::close(_listen);
        _listen = -1;
    }
    // Requests answered so far.
    int Count() const { return _count; }

private:
    void Loop() {
        while (_running) {
            pollfd p{_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            _workers.emplace_back([this, fd] {
                Serve(fd);
                ::close(fd);
            });
        }
    }
    // Reads until pred(buffer) or the peer closes / 3 s pass.
    static bool ReadUntil(int fd, std::string& buffer, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        char chunk[65536];
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        return true;
    }
    void Serve(int fd) {
        std::string buffer;
        if (!ReadUntil(fd, buffer, [&] { return buffer.find("\r\n\r\n") != std::string::npos; })) return;
        const std::size_t headEnd = buffer.find("\r\n\r\n");
        Request req;
        std::size_t lineEnd = buffer.find("\r\n");
        const std::string first = buffer.substr(0, lineEnd);
        const std::size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        req.method = first.substr(0, sp1);
        req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        std::size_t pos = lineEnd + 2;
        while (pos < headEnd) {
            const std::size_t e = buffer.find("\r\n", pos);
            const std::string line = buffer.substr(pos, e - pos);
            const std::size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                req.headers[name] = value;
            }
            pos = e + 2;
        }
        const std::size_t length =
            req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
        const std::size_t bodyStart = headEnd + 4;
        if (!ReadUntil(fd, buffer, [&] { return buffer.size() >= bodyStart + length; })) return;
        req.body = buffer.substr(bodyStart, length);
        Response res = _handler(req);
        ++_count;
        if (res.delay.count() > 0) std::this_thread::sleep_for(res.delay);
        std::string out = "HTTP/1.1 " + std::to_string(res.status) + (res.status < 400 ? " OK" : " Error") +
                          "\r\nContent-Type: " + res.contentType +
                          "\r\nContent-Length: " + std::to_string(res.body.size()) +
                          "\r\nConnection: close\r\n\r\n";
        if (req.method != "HEAD") out += res.body;
        if (res.cutAfter >= 0 && static_cast<std::size_t>(res.cutAfter) < out.size())
            out.resize(res.cutAfter);
        std::size_t sent = 0;
        while (sent < out.size()) {
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
    }

    Handler _handler;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _running{false};
    std::atomic<int> _count{0};
    std::thread _thread;
    std::vector<std::thread> _workers;
};

}  // namespace testsupport
