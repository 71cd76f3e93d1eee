#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/template/TemplateValue.h"

namespace engine {

// Reads template values as engine types. Each returns none when the value has another shape.
struct TemplateConvert {
    // [x, y] or a number n (both axes n).
    static std::optional<Vector2> ToVector2(const TemplateValue& v);
    // [x, y] (z = 0), [x, y, z] or a number n (all three n).
    static std::optional<Vector3> ToVector3(const TemplateValue& v);
    // [r, g, b] / [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static std::optional<Color> ToColor(const TemplateValue& v);
    // The value of the name in names, or a number read as the enumerator's value.
    template <class E>
    static std::optional<E> ToEnum(const TemplateValue& v,
                                   std::initializer_list<std::pair<const char*, E>> names) {
        if (v.IsNumber()) return E(v.AsInt());
        if (!v.IsString()) return std::nullopt;
        for (const auto& [n, e] : names)
            if (v.AsString() == n) return e;
        return std::nullopt;
    }
};

}  // namespace engine
