#include "app/RecordingHost.h"

#include <type_traits>
#include <variant>

#include "client/login/ZNPassLogin.h"

namespace app {

std::string RecordingHost::ArgText(const client::HostArg& arg) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // decay_t removes the const and the reference from the type of v; without it none of
            // these comparisons would match.
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                // Only the length is kept, so three bytes read as <3 bytes>.
                return "<" + std::to_string(v.size()) + " bytes>";
            } else if constexpr (std::is_same_v<T, client::HostMap>) {
                std::string s = "{";
                bool first = true;
                // Entries are joined by commas, as in {a=1,b=x}; an empty map gives {}.
                for (const auto& [key, value] : v.entries) {
                    s += (first ? "" : ",") + key + "=";
                    first = false;
                    std::visit(
                        [&s](const auto& x) {
                            using X = std::decay_t<decltype(x)>;
                            if constexpr (std::is_same_v<X, std::string>)
                                s += x;
                            else
                                s += std::to_string(x);
                        },
                        value);
                }
                return s + "}";
            } else {
                // Any alternative not named above ends up here, so a new type added to HostArg
                // would still compile and be shown as a receiver.
                return "<receiver>";
            }
        },
        arg);
}

client::HostResult RecordingHost::Call(std::string_view method, const client::HostArgs& args) {
    if (_recording && _calls.size() >= MAX_CALLS) {
        ++_dropped;
    } else if (_recording) {
        HostCall c{std::string(method), {}};
        // The account's session token never reaches a dump: the user centre's address carries it,
        // so it is recorded as "<token>".
        const std::string& token = client::ZNPassLogin::Token;
        for (const auto& a : args) {
            std::string text = ArgText(a);
            for (size_t at; !token.empty() && (at = text.find(token)) != std::string::npos;)
                text.replace(at, token.size(), "<token>");
            c.args.push_back(std::move(text));
        }
        _calls.push_back(std::move(c));
    }
    return _inner->Call(method, args);
}

std::vector<RecordingHost::HostCall> RecordingHost::TakeCalls() {
    std::vector<HostCall> out;
    out.swap(_calls);
    _dropped = 0;
    return out;
}

}  // namespace app
