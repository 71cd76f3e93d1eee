#pragma once
#include <string>
#include <string_view>

#include "engine/template/TemplateValue.h"
#include "framework/json/JToken.h"

namespace framework {

// Reads engine templates with the JSON token model: Install() makes engine::Template::Parse and
// engine::Template::Load accept JSON text (comments and the other lenient forms included).
class JsonTemplateReader {
public:
    // Installs the reader into the engine (idempotent).
    static void Install();
    // The template value tree of a token (numbers as doubles, members in document order).
    static engine::TemplateValue ToValue(const JToken& token);
    // Parses text; false with the reader's message when it is malformed.
    static bool Read(std::string_view text, engine::TemplateValue& out, std::string& error);
};

}  // namespace framework
