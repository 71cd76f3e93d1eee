#include "engine/template/TemplateValue.h"

namespace engine {

namespace {
// A function-local static, built on first use and kept until the program exits, so a reference to
// it can be handed out freely.
const TemplateValue& NullValue() {
    static const TemplateValue v;
    return v;
}
const std::string& EmptyString() {
    static const std::string s;
    return s;
}
const TemplateValue::Array& EmptyArray() {
    static const TemplateValue::Array a;
    return a;
}
const TemplateValue::Object& EmptyObject() {
    static const TemplateValue::Object o;
    return o;
}
}  // namespace

const std::string& TemplateValue::AsString() const {
    return IsString() ? std::get<std::string>(_v) : EmptyString();
}

const TemplateValue::Array& TemplateValue::Items() const {
    return IsArray() ? *std::get<std::shared_ptr<Array>>(_v) : EmptyArray();
}

const TemplateValue::Object& TemplateValue::Members() const {
    return IsObject() ? *std::get<std::shared_ptr<Object>>(_v) : EmptyObject();
}

size_t TemplateValue::Size() const {
    if (IsArray()) return Items().size();
    if (IsObject()) return Members().size();
    return 0;
}

const TemplateValue& TemplateValue::operator[](std::string_view key) const {
    const Object& members = Members();
    // Goes from the back so that a repeated key resolves to its last value: with a = 1 and then a
    // = 2, the result is 2.
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->first == key) return it->second;
    return NullValue();
}

const TemplateValue& TemplateValue::operator[](size_t i) const {
    const Array& items = Items();
    return i < items.size() ? items[i] : NullValue();
}

bool TemplateValue::Has(std::string_view key) const {
    for (const auto& m : Members())
        if (m.first == key) return true;
    return false;
}

void TemplateValue::Add(std::string key, TemplateValue v) {
    if (IsNull()) _v = std::make_shared<Object>();
    if (!IsObject()) return;
    auto& obj = std::get<std::shared_ptr<Object>>(_v);
    // Copies share this container, so it is cloned before the append; otherwise the new member
    // would appear in each of them. The clone is shallow, and nested containers stay shared.
    if (obj.use_count() > 1) obj = std::make_shared<Object>(*obj);
    obj->emplace_back(std::move(key), std::move(v));
}

void TemplateValue::Push(TemplateValue v) {
    if (IsNull()) _v = std::make_shared<Array>();
    if (!IsArray()) return;
    auto& arr = std::get<std::shared_ptr<Array>>(_v);
    if (arr.use_count() > 1) arr = std::make_shared<Array>(*arr);
    arr->push_back(std::move(v));
}

std::string_view TemplateValue::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "text";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    return "?";
}

}  // namespace engine
