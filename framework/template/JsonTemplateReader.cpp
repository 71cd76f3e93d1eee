#include "framework/template/JsonTemplateReader.h"

#include <exception>

#include "engine/template/Template.h"
#include "framework/json/JsonReader.h"

namespace framework {

// Recursion is bounded: the JSON reader rejects nesting deeper than JsonReader::MaxDepth.
engine::TemplateValue JsonTemplateReader::ToValue(const JToken& t) {
    switch (t.Type()) {
        case JType::Bool:
            return engine::TemplateValue(t.AsBool());
        case JType::Number:
            return engine::TemplateValue(t.AsDouble());
        case JType::String:
            return engine::TemplateValue(t.AsString());
        case JType::Object: {
            engine::TemplateValue::Object members;
            for (const auto& m : t.AsObject()->Members()) members.emplace_back(m.first, ToValue(*m.second));
            return engine::TemplateValue(std::move(members));
        }
        case JType::Array: {
            engine::TemplateValue::Array items;
            for (const auto& c : t.AsArray()->Children()) items.push_back(ToValue(*c));
            return engine::TemplateValue(std::move(items));
        }
        default:
            return engine::TemplateValue();
    }
}

bool JsonTemplateReader::Read(std::string_view text, engine::TemplateValue& out, std::string& error) {
    try {
        JTokenPtr tok = JsonReader::Read(text);
        if (!tok) {
            error = "empty document";
            return false;
        }
        // Assigned only after parsing and conversion succeed, so a failed read leaves out
        // untouched. Exceptions from either step end in the handler below as an error text.
        out = ToValue(*tok);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void JsonTemplateReader::Install() {
    engine::Template::SetReader(&JsonTemplateReader::Read);
}

}  // namespace framework
