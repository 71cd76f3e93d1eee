// libFuzzer target for web answers: the input is written as the whole answer of a loopback peer
// (status line, headers, body, then the connection closes) to a GET through the web client, with
// a 4096-byte response cap. Aborts when the request does not finish, keeps more than the cap, or
// reports success for a status of 400 or more.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/web/WebClient.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

// Accepts one connection at a time, reads the request head, writes the current answer, closes.
class Peer {
public:
    Peer() {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        ::listen(_listen, 16);
        std::thread([this] { Serve(); }).detach();
    }
    void SetAnswer(std::string answer) {
        std::lock_guard lock(_mutex);
        _answer = std::move(answer);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/fuzz"; }

private:
    void Serve() {
        for (;;) {
            int c = ::accept(_listen, nullptr, nullptr);
            if (c < 0) continue;
            std::string head;
            char buf[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                head.append(buf, static_cast<std::size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard lock(_mutex);
                answer = _answer;
            }
            for (std::size_t sent = 0; sent < answer.size();) {
                ssize_t n = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(c);
        }
    }

    int _listen = -1;
    int _port = 0;
    std::mutex _mutex;
    std::string _answer;
};

Peer* peer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    peer = new Peer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    peer->SetAnswer(std::string(fuzz::Text(data, size)));
    auto www = engine::WebRequest::Get(peer->Url());
    www->maxResponseBytes = 4096;
    engine::WebClient::FetchNow(*www, 2.0);
    if (!www->isDone()) fuzz::Fail();
    if (www->text().size() > www->maxResponseBytes) fuzz::Fail();
    if (www->error().empty() && www->responseCode() >= 400) fuzz::Fail();
    (void)www->GetResponseHeader("Content-Type");
    return 0;
}
