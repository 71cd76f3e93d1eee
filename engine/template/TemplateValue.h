#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A value of a template document: null, bool, number, text, array or object (members in document
// order). The template reader turns the document text into this tree; code can build one directly.
class TemplateValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<TemplateValue>;
    using Member = std::pair<std::string, TemplateValue>;
    using Object = std::vector<Member>;

    TemplateValue() = default;
    TemplateValue(std::nullptr_t) {}
    TemplateValue(bool b) : _v(b) {}
    TemplateValue(int n) : _v(double(n)) {}
    TemplateValue(float n) : _v(double(n)) {}
    TemplateValue(double n) : _v(n) {}
    TemplateValue(const char* s) : _v(std::string(s)) {}
    TemplateValue(std::string s) : _v(std::move(s)) {}
    TemplateValue(std::string_view s) : _v(std::string(s)) {}
    TemplateValue(Array a) : _v(std::make_shared<Array>(std::move(a))) {}
    TemplateValue(Object o) : _v(std::make_shared<Object>(std::move(o))) {}

    // An object from {"key", value} pairs, in the given order.
    static TemplateValue Obj(std::initializer_list<Member> members) { return TemplateValue(Object(members)); }
    // An array of the given values.
    static TemplateValue Arr(std::initializer_list<TemplateValue> items) {
        return TemplateValue(Array(items));
    }

    Kind GetKind() const { return Kind(_v.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // The bool; def for any other kind.
    bool AsBool(bool def = false) const { return IsBool() ? std::get<bool>(_v) : def; }
    // The number; def for any other kind.
    double AsNumber(double def = 0) const { return IsNumber() ? std::get<double>(_v) : def; }
    float AsFloat(float def = 0) const { return float(AsNumber(def)); }
    int AsInt(int def = 0) const { return int(AsNumber(def)); }
    // The text; empty for any other kind.
    const std::string& AsString() const;
    // The items of an array; empty for any other kind.
    const Array& Items() const;
    // The members of an object in document order; empty for any other kind.
    const Object& Members() const;
    // Items or members count; 0 for scalars.
    size_t Size() const;

    // The member called key (the last one when repeated); a shared null value when absent.
    const TemplateValue& operator[](std::string_view key) const;
    // The array item i; a shared null value when out of range or not an array.
    const TemplateValue& operator[](size_t i) const;
    // True when this is an object with member key.
    bool Has(std::string_view key) const;

    // Appends a member (objects) or an item (arrays); a null value first becomes that container.
    void Add(std::string key, TemplateValue v);
    void Push(TemplateValue v);

    // Short readable kind name for error lines ("number", "object" ...).
    static std::string_view KindName(Kind k);

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>>
        _v;
};

}  // namespace engine
