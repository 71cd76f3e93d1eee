#include "client/ServiceBases.h"

#include <fstream>
#include <sstream>

#include "client/ClientConfig.h"
#include "client/analytics/OrbalCenter.h"
#include "engine/ProcessState.h"
#include "engine/web/Reachability.h"
#include "framework/json/JToken.h"
#include "framework/json/JsonException.h"

namespace client {

namespace {

ServiceBases& Installed() {
    static ServiceBases bases;
    return bases;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// What the game's requests append to a base must stay a path: no query, fragment or escapes of
// the authority, nothing a request line or a log line could be split on.
bool IsPathChar(char c) {
    return c > ' ' && c < 0x7f && c != '?' && c != '#' && c != '\\';
}

// A character for a one-line reason: itself in quotes when printable, else its code.
std::string Shown(char c) {
    if (c > ' ' && c < 0x7f) return std::string("'") + c + "'";
    static const char* digits = "0123456789abcdef";
    const auto u = static_cast<unsigned char>(c);
    return std::string("0x") + digits[u >> 4] + digits[u & 15];
}

// text with every control character written as its code, so it stays one log line.
std::string OneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            out += Shown(c);
        else
            out += c;
    }
    return out;
}

}  // namespace

ServiceBases ServiceBases::All(const std::string& base) {
    return ServiceBases{base, base, base, base};
}

std::optional<std::string> ServiceBases::ParseBaseUrl(std::string_view text, std::string& reason) {
    if (text.size() > MAX_URL) {
        reason = "longer than " + std::to_string(MAX_URL) + " characters";
        return std::nullopt;
    }
    std::string lower;
    for (char c : text.substr(0, 8)) lower += Lower(c);
    std::string out;
    if (lower.starts_with("http://")) {
        out = "http://";
    } else if (lower.starts_with("https://")) {
        out = "https://";
    } else {
        reason = "not an http or https address";
        return std::nullopt;
    }
    std::string_view rest = text.substr(out.size());
    // The authority ends where the path, a query or a fragment begins.
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view path = end == std::string_view::npos ? std::string_view() : rest.substr(end);

    std::string_view host = authority, port;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) {
            reason = "unclosed [ in the host";
            return std::nullopt;
        }
        std::string_view inside = host.substr(1, close - 1);
        if (inside.empty()) {
            reason = "no host";
            return std::nullopt;
        }
        for (char c : inside) {
            const char l = Lower(c);
            if (!((l >= '0' && l <= '9') || (l >= 'a' && l <= 'f') || l == ':' || l == '.')) {
                reason = "bad character in the IPv6 host";
                return std::nullopt;
            }
        }
        std::string_view after = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                reason = "unexpected text after the host";
                return std::nullopt;
            }
            port = after.substr(1);
            if (port.empty()) port = "-";  // "[::1]:" has an empty port: reported below
        }
    } else {
        const std::size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            if (port.empty()) port = "-";
            host = host.substr(0, colon);
        }
        if (host.empty()) {
            reason = "no host";
            return std::nullopt;
        }
        for (char c : host) {
            if (!IsHostChar(Lower(c))) {
                reason = c == '@' ? "user names and passwords are not accepted"
                                  : "bad character " + Shown(c) + " in the host";
                return std::nullopt;
            }
        }
    }
    for (char c : host) out += Lower(c);
    if (!port.empty()) {
        long value = 0;
        bool digits = port.size() <= 5;
        for (char c : port) {
            if (c < '0' || c > '9') digits = false;
            if (digits) value = value * 10 + (c - '0');
        }
        if (!digits || value < 1 || value > 65535) {
            reason = "the port is not a number from 1 to 65535";
            return std::nullopt;
        }
        out += ':' + std::to_string(value);
    }
    for (char c : path) {
        if (!IsPathChar(c)) {
            reason = c == '?' || c == '#' ? "a base address has no query or fragment"
                                          : "spaces, control or non-ASCII characters in the path";
            return std::nullopt;
        }
    }
    while (path.ends_with('/')) path.remove_suffix(1);
    out += path;
    return out;
}

ServiceBases ServiceBases::FromText(std::string_view text, std::vector<std::string>& errors) {
    ServiceBases bases;
    framework::JObjectPtr root;
    try {
        root = framework::JObject::Parse(text);
    } catch (const framework::JsonException& e) {
        errors.push_back("not valid JSON (" + OneLine(e.what()) + "); no service addresses");
        return bases;
    }
    if (!root) {
        errors.push_back("the top is not a JSON object; no service addresses");
        return bases;
    }
    auto read = [&](const char* name) -> std::string {
        framework::JTokenPtr value = (*root)[name];
        if (!value || value->Type() == framework::JType::None || value->IsNull()) return {};
        std::string reason = "not a string";
        if (value->IsString()) {
            if (auto base = ParseBaseUrl(value->OptString(), reason)) return *base;
        }
        errors.push_back(std::string("\"") + name + "\" is ignored: " + reason);
        return {};
    };
    const std::string all = read("backend");
    auto pick = [&](const char* name) {
        std::string own = read(name);
        return own.empty() ? all : own;
    };
    bases.center = pick("center");
    bases.account = pick("account");
    bases.houseAds = pick("houseAds");
    bases.patch = pick("patch");
    auto flag = [&](const char* name, bool& out) {
        framework::JTokenPtr value = (*root)[name];
        if (!value || value->Type() == framework::JType::None || value->IsNull()) return;
        if (value->IsBool())
            out = value->AsBool();
        else
            errors.push_back(std::string("\"") + name + "\" is ignored: not true or false");
    };
    flag("hotUpdate", bases.hotUpdate);
    flag("tvMode", bases.tvMode);
    return bases;
}

ServiceBases ServiceBases::FromFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    const std::string prefix = file.string() + ": ";
    // Only a regular file is opened: a FIFO or device there would block or stream forever.
    if (ec || status.type() != std::filesystem::file_type::regular) {
        errors.push_back(prefix + "cannot be read (not a regular file); no service addresses");
        return {};
    }
    // A settings file is a few lines; anything far larger is not one.
    constexpr std::uintmax_t MAX_BYTES = 1 << 20;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        errors.push_back(prefix + "cannot be read; no service addresses");
        return {};
    }
    if (size > MAX_BYTES) {
        errors.push_back(prefix + "larger than 1 MiB; no service addresses");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> found;
    ServiceBases bases = FromText(text.str(), found);
    for (auto& line : found) errors.push_back(prefix + line);
    return bases;
}

void ServiceBases::Install(const ServiceBases& bases) {
    Installed() = bases;
    engine::Reachability::SetOrigin(bases.center);
    if (bases.center.empty()) {
        ClientConfig::SetCenterUrlSource(nullptr, nullptr);
    } else {
        ClientConfig::SetCenterUrlSource(&OrbalCenter::CheckUpdateURL, &OrbalCenter::FeedBackURL);
    }
}

const ServiceBases& ServiceBases::Current() {
    return Installed();
}

void ServiceBases::Reset() {
    Installed() = ServiceBases{};
}

namespace {
const engine::ProcessState::Registration g_processReset("client::ServiceBases", &ServiceBases::Reset);
}

}  // namespace client
