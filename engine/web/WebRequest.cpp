#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void AppendEncoded(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    auto r = std::make_shared<WebRequest>();
    r->url = std::move(url);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    auto r = Get(std::move(url));
    r->method = WebMethod::Head;
    return r;
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const WebForm& form) {
    return PostRaw(std::move(url), EncodeForm(form), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::PostRaw(std::string url, std::string body, std::string contentType) {
    auto r = Get(std::move(url));
    r->method = WebMethod::Post;
    r->body = std::move(body);
    r->SetRequestHeader("Content-Type", std::move(contentType));
    return r;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
}

std::string WebRequest::EncodeForm(const WebForm& form) {
    std::string out;
    for (const auto& [key, value] : form) {
        if (!out.empty()) out += '&';
        AppendEncoded(out, key);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : _responseHeaders)
        if (EqualsNoCase(key, name)) return value;
    return std::nullopt;
}

float WebRequest::downloadProgress() const {
    if (_done) return 1.0f;
    if (_expected == 0) return 0.0f;
    return std::min(
        1.0f, static_cast<float>(static_cast<double>(_received.size()) / static_cast<double>(_expected)));
}

}  // namespace engine
