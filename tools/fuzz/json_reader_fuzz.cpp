// libFuzzer target for the JSON reader: any input either parses or throws JsonException; whatever
// parses is written back in a form the reader accepts, and the compact and indented writers agree.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/json/JToken.h"

using framework::JsonException;
using framework::JToken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    framework::JTokenPtr tree;
    try {
        tree = JToken::Parse(text);
    } catch (const JsonException&) {
        return 0;
    }
    if (!tree) std::abort();
    const std::string compact = tree->ToString();
    framework::JTokenPtr again;
    try {
        again = JToken::Parse(compact);
    } catch (const JsonException&) {
        std::abort();  // the writer produced text the reader rejects
    }
    const std::string second = again->ToString();
    try {
        if (JToken::Parse(tree->ToFormatString())->ToString() != second) std::abort();
    } catch (const JsonException&) {
        std::abort();
    }
    if (tree->Copy()->ToString() != compact) std::abort();
    // Walk a few paths and accessors; none may throw anything but the model's exceptions.
    try {
        (void)tree->Get("a.0.b")->OptInt(0);
        (void)tree->Get("")->OptString();
        if (tree->Count() > 0) (void)(*tree)[0]->OptDouble(0);
    } catch (const JsonException&) {
    }
    return 0;
}
