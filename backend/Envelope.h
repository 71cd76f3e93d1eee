#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/json/JToken.h"

namespace backend {

// A request body after decoding: the "P" object, or the reason it was refused.
struct DecodedRequest {
    framework::JObjectPtr params;
    std::string error;
    bool Ok() const { return params != nullptr; }
};

// The centre's request envelope: a POST whose body is {"P": params} as UTF-8 JSON compressed as raw
// DEFLATE (RFC 1951), answered with {"P": payload} or {"E": error text} as plain JSON.
class Envelope {
public:
    // Largest inflated body accepted; a deflate bomb stops there with an error.
    static constexpr std::size_t MaxInflated = 16u << 20;

    // Decodes a body sent with the given Content-Encoding: "deflate" is inflated, an empty or
    // "identity" encoding is read as JSON text as it is (handy by hand), anything else is refused.
    // Never throws; any malformed input gives an error text.
    static DecodedRequest Decode(std::string_view body, std::string_view encoding);
    // {"P": payload} (null when payload is null).
    static std::string Payload(const framework::JTokenPtr& payload);
    // {"E": text}.
    static std::string Error(std::string_view text);
    // The body a client sends for params: raw DEFLATE of {"P": params}.
    static std::string EncodeRequest(const framework::JObjectPtr& params);
};

}  // namespace backend
