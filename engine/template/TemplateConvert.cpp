#include "engine/template/TemplateConvert.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::optional<Vector2> TemplateConvert::ToVector2(const TemplateValue& v) {
    if (v.IsNumber()) return Vector2{v.AsFloat(), v.AsFloat()};
    if (!v.IsArray() || v.Size() < 2 || !v[0].IsNumber() || !v[1].IsNumber()) return std::nullopt;
    return Vector2{v[0].AsFloat(), v[1].AsFloat()};
}

std::optional<Vector3> TemplateConvert::ToVector3(const TemplateValue& v) {
    if (v.IsNumber()) return Vector3{v.AsFloat(), v.AsFloat(), v.AsFloat()};
    if (!v.IsArray() || v.Size() < 2 || !v[0].IsNumber() || !v[1].IsNumber()) return std::nullopt;
    return Vector3{v[0].AsFloat(), v[1].AsFloat(), v.Size() > 2 ? v[2].AsFloat() : 0.0f};
}

std::optional<Color> TemplateConvert::ToColor(const TemplateValue& v) {
    if (v.IsArray()) {
        if (v.Size() < 3) return std::nullopt;
        for (const auto& c : v.Items())
            if (!c.IsNumber()) return std::nullopt;
        return Color{v[0].AsFloat(), v[1].AsFloat(), v[2].AsFloat(), v.Size() > 3 ? v[3].AsFloat() : 1.0f};
    }
    if (!v.IsString()) return std::nullopt;
    const std::string& s = v.AsString();
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    int ch[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        if (!std::isxdigit((unsigned char)s[i + 1]) || !std::isxdigit((unsigned char)s[i + 2]))
            return std::nullopt;
        char buf[3] = {s[i + 1], s[i + 2], 0};
        char* end = nullptr;
        long x = std::strtol(buf, &end, 16);
        if (end != buf + 2) return std::nullopt;
        ch[i / 2] = int(x);
    }
    return Color::FromBytes(ch[0], ch[1], ch[2], ch[3]);
}

}  // namespace engine
