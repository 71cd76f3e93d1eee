#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace framework {

// Failures of the JSON token model and its reader.
class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// An accessor used on the wrong kind of token, or a value JToken::Create cannot wrap.
class JInvalidTypeException : public JsonException {
public:
    explicit JInvalidTypeException(const std::string& message) : JsonException(message) {}
    // "Try to do {label}() on {kind} token! (name=\"{name}\")".
    JInvalidTypeException(std::string_view label, std::string_view kind, std::string_view name);
};

// An array index outside 0..Count-1: "Index {i} out of array range! (count={n},name=\"{name}\")".
class JIndexOutOfRangeException : public JsonException {
public:
    JIndexOutOfRangeException(long long index, int count, std::string_view name);
};

}  // namespace framework
