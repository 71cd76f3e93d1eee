#include "backend/Envelope.h"

#include <exception>
#include <memory>

#include "engine/crypto/Crypto.h"

namespace backend {

using framework::JObject;
using framework::JObjectPtr;
using framework::JTokenPtr;

DecodedRequest Envelope::Decode(std::string_view body, std::string_view encoding) {
    DecodedRequest out;
    std::string inflated;
    std::string_view text;
    if (encoding == "deflate") {
        auto data = engine::Deflate::Inflate(body, MaxInflated);
        if (!data) {
            out.error = "Body is not raw DEFLATE data";
            return out;
        }
        inflated = std::move(*data);
        text = inflated;
    } else if (encoding.empty() || encoding == "identity") {
        text = body;
    } else {
        out.error = "Unsupported Content-Encoding: " + std::string(encoding);
        return out;
    }
    JObjectPtr top;
    try {
        top = JObject::Parse(text);
    } catch (const std::exception&) {
        top = nullptr;
    }
    if (!top) {
        out.error = "Body is not a JSON object";
        return out;
    }
    auto params = top->operator[]("P")->GetObject();
    if (!params) {
        out.error = "Body has no \"P\" object";
        return out;
    }
    out.params = std::move(params);
    return out;
}

std::string Envelope::Payload(const JTokenPtr& payload) {
    auto answer = std::make_shared<JObject>();
    answer->SetToken("P", payload);
    return answer->ToString();
}

std::string Envelope::Error(std::string_view text) {
    auto answer = std::make_shared<JObject>();
    answer->Add("E", std::string(text));
    return answer->ToString();
}

std::string Envelope::EncodeRequest(const JObjectPtr& params) {
    auto top = std::make_shared<JObject>();
    top->SetToken("P", params);
    return engine::Deflate::Compress(top->ToString());
}

}  // namespace backend
