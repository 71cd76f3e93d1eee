#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "framework/json/JsonException.h"
#include "framework/json/JsonWriter.h"
#include "framework/json/TokenArena.h"

namespace framework {

// Kind of a token. Four number classes share Number.
enum class JType { None = 0, Null = 1, Bool = 2, Number = 3, String = 4, Object = 5, Array = 6 };

// "None", "Null", "Bool", "Number", "String", "Object", "Array".
const char* JTypeName(JType type);

class JToken;
class JCollection;
class JObject;
class JArray;
using JTokenPtr = std::shared_ptr<JToken>;
using JCollectionPtr = std::shared_ptr<JCollection>;
using JObjectPtr = std::shared_ptr<JObject>;
using JArrayPtr = std::shared_ptr<JArray>;

// The plain value of a bool, number or string token.
using JPlainValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;

// A node of a JSON token tree. Tokens are shared: storing one in a container does not copy it.
// Single-threaded. Accessors follow three families: As… throws JInvalidTypeException on the wrong
// kind, Get… gives an empty result, Opt…(def) gives the default.
class JToken : public std::enable_shared_from_this<JToken> {
public:
    virtual ~JToken() = default;
    JToken(const JToken&) = delete;
    JToken& operator=(const JToken&) = delete;

    // The member name it was last stored under (or, for a JNone, the name that was asked for).
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    JType Type() const { return _type; }

    bool Is(JType type) const { return _type == type; }
    bool IsNone() const { return _type == JType::None; }
    bool IsNull() const { return _type == JType::Null; }
    // Neither None nor Null.
    bool IsValid() const { return _type != JType::None && _type != JType::Null; }
    // A bool, number or string.
    bool IsValue() const { return _type == JType::Bool || _type == JType::Number || _type == JType::String; }
    bool IsBool() const { return _type == JType::Bool; }
    bool IsNumber() const { return _type == JType::Number; }
    bool IsString() const { return _type == JType::String; }
    bool IsObject() const { return _type == JType::Object; }
    bool IsArray() const { return _type == JType::Array; }

    // Get by name: an object's member (a new JNone named `name` when missing); on an array, the
    // element whose index `name` parses to. Throws "Get[string]" elsewhere.
    virtual JTokenPtr operator[](std::string_view name) const;
    // Get by index: an array's element (JIndexOutOfRangeException outside 0..Count-1); on an
    // object, the member named with the index's decimal text. Throws "Get[int]" elsewhere.
    virtual JTokenPtr operator[](int index) const;
    // Set by name / index; a null value is stored as a new JNull. Throws "Set[string]"/"Set[int]".
    virtual void SetToken(std::string_view name, JTokenPtr value);
    virtual void SetToken(int index, JTokenPtr value);
    template <typename T>
    void Set(std::string_view name, T&& value) {
        SetToken(name, Create(std::forward<T>(value)));
    }
    template <typename T>
    void Set(int index, T&& value) {
        SetToken(index, Create(std::forward<T>(value)));
    }

    // Walks a "."-separated path by name from a collection; on a value, JNone, or JNull it gives a
    // new JNone named with the whole path. A missing step gives a JNone named with that step, or
    // with the step after it when the missing one was the last collection.
    virtual JTokenPtr Get(std::string_view path) const;
    // Members or elements of a collection; throws "Count" elsewhere.
    virtual int Count() const;
    // Deep copy without the name.
    virtual JTokenPtr Copy() const = 0;

    virtual JPlainValue AsValue() const;
    virtual bool AsBool() const;
    virtual std::int32_t AsInt() const;
    virtual std::int64_t AsLong() const;
    virtual float AsFloat() const;
    virtual double AsDouble() const;
    virtual std::string AsString() const;
    virtual JCollectionPtr AsCollection() const;
    virtual JArrayPtr AsArray() const;
    virtual JObjectPtr AsObject() const;

    virtual std::optional<JPlainValue> GetValue() const { return std::nullopt; }
    virtual std::optional<bool> GetBool() const { return std::nullopt; }
    virtual std::optional<std::int32_t> GetInt() const { return std::nullopt; }
    virtual std::optional<std::int64_t> GetLong() const { return std::nullopt; }
    virtual std::optional<float> GetFloat() const { return std::nullopt; }
    virtual std::optional<double> GetDouble() const { return std::nullopt; }
    virtual std::optional<std::string> GetString() const { return std::nullopt; }
    virtual JCollectionPtr GetCollection() const { return nullptr; }
    virtual JArrayPtr GetArray() const { return nullptr; }
    virtual JObjectPtr GetObject() const { return nullptr; }

    virtual JPlainValue OptValue(JPlainValue def) const { return def; }
    virtual bool OptBool(bool def) const { return def; }
    virtual std::int32_t OptInt(std::int32_t def) const { return def; }
    virtual std::int64_t OptLong(std::int64_t def) const { return def; }
    virtual float OptFloat(float def) const { return def; }
    virtual double OptDouble(double def) const { return def; }
    virtual std::string OptString(std::string_view def) const { return std::string(def); }
    std::string OptString() const { return OptString(std::string_view()); }
    virtual JCollectionPtr OptCollection(JCollectionPtr def) const { return def; }
    virtual JArrayPtr OptArray(JArrayPtr def) const { return def; }
    virtual JObjectPtr OptObject(JObjectPtr def) const { return def; }
    // Parameterless forms: a new empty array or object when the kind does not match.
    JCollectionPtr OptCollection() const;
    JArrayPtr OptArray() const;
    JObjectPtr OptObject() const;

    // The enum numbered AsInt() / OptInt(number of def).
    template <typename E>
    E AsEnum() const {
        return static_cast<E>(AsInt());
    }
    template <typename E>
    E OptEnum(E def) const {
        return static_cast<E>(OptInt(static_cast<std::int32_t>(def)));
    }

    // Appends this token to a writer.
    virtual void Write(JsonWriter& writer) const = 0;
    // Collections, JNone and JNull: compact JSON. Values: their plain text ("True", "1.5", the
    // string's own characters).
    virtual std::string ToString() const;
    // Indented JSON text of any token (strings quoted).
    std::string ToFormatString() const;

    // Values: same class and value; JNone equals JNone, JNull equals JNull; collections only
    // themselves.
    virtual bool Equals(const JToken& other) const { return this == &other; }
    // Follows Equals (JNone and JNull 0, JInt its value, JBool 1 or 0).
    virtual std::size_t Hash() const;
    // Token equality of two references: the same token, or both present and Equals.
    static bool Equals(const JTokenPtr& a, const JTokenPtr& b);

    // Parses JSON text whose top is an object or an array; throws JsonException when malformed.
    static JTokenPtr Parse(std::string_view text);
    // As Parse; any failure gives `def`.
    static JTokenPtr OptParse(std::string_view text, JTokenPtr def);

    // Wraps a value: a token unchanged (null → JNull), text, bool, 32-bit int, float, 64-bit int,
    // double and their optionals as their kinds (empty optional → JNull), other ranges as a JArray
    // of Create(item); anything else throws "Can not cast from {0} to {1}!".
    template <typename T>
    static JTokenPtr Create(T&& value);

protected:
    explicit JToken(JType type) : _type(type) {}
    [[noreturn]] void Fail(std::string_view label) const;

private:
    friend class JObject;  // names its members' values without a temporary string
    static JTokenPtr CreateFromText(std::string value);
    [[noreturn]] static void FailCreate(const char* typeName);

    std::string _name;
    JType _type;
};

bool operator==(const JToken& a, const JToken& b);

// Hash and equality functors for unordered containers of tokens.
struct JTokenHash {
    std::size_t operator()(const JTokenPtr& t) const { return t ? t->Hash() : 0; }
};
struct JTokenEqual {
    bool operator()(const JTokenPtr& a, const JTokenPtr& b) const { return JToken::Equals(a, b); }
};

// A missing member or path: carries the name that was asked for.
class JNone final : public JToken {
public:
    JNone() : JToken(JType::None) {}
    explicit JNone(std::string name) : JToken(JType::None) { SetName(std::move(name)); }
    JTokenPtr Copy() const override { return std::make_shared<JNone>(); }
    void Write(JsonWriter& writer) const override { writer.WriteNull(); }
    bool Equals(const JToken& other) const override { return other.IsNone(); }
    std::size_t Hash() const override { return 0; }
};

// An explicit JSON null.
class JNull final : public JToken {
public:
    JNull() : JToken(JType::Null) {}
    JTokenPtr Copy() const override { return std::make_shared<JNull>(); }
    void Write(JsonWriter& writer) const override { writer.WriteNull(); }
    bool Equals(const JToken& other) const override { return other.IsNull(); }
    std::size_t Hash() const override { return 0; }
};

// Base of the bool, number and string tokens.
class JValue : public JToken {
public:
    virtual JPlainValue Value() const = 0;
    JPlainValue AsValue() const override { return Value(); }
    std::optional<JPlainValue> GetValue() const override { return Value(); }
    JPlainValue OptValue(JPlainValue) const override { return Value(); }

protected:
    explicit JValue(JType type) : JToken(type) {}
};

class JBool final : public JValue {
public:
    explicit JBool(bool value) : JValue(JType::Bool), _value(value) {}
    bool value() const { return _value; }
    JPlainValue Value() const override { return _value; }
    bool AsBool() const override { return _value; }
    std::optional<bool> GetBool() const override { return _value; }
    bool OptBool(bool) const override { return _value; }
    std::string OptString(std::string_view) const override { return ToString(); }
    JTokenPtr Copy() const override { return std::make_shared<JBool>(_value); }
    void Write(JsonWriter& writer) const override { writer.Write(_value); }
    std::string ToString() const override { return _value ? "True" : "False"; }
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override { return _value ? 1 : 0; }

private:
    bool _value;
};

// Shared conversions of the four number classes.
class JNumber : public JValue {
public:
    std::int32_t AsInt() const override { return ToInt(); }
    std::int64_t AsLong() const override { return ToLong(); }
    float AsFloat() const override { return ToFloat(); }
    double AsDouble() const override { return ToDouble(); }
    std::optional<std::int32_t> GetInt() const override { return ToInt(); }
    std::optional<std::int64_t> GetLong() const override { return ToLong(); }
    std::optional<float> GetFloat() const override { return ToFloat(); }
    std::optional<double> GetDouble() const override { return ToDouble(); }
    std::int32_t OptInt(std::int32_t) const override { return ToInt(); }
    std::int64_t OptLong(std::int64_t) const override { return ToLong(); }
    float OptFloat(float) const override { return ToFloat(); }
    double OptDouble(double) const override { return ToDouble(); }
    std::string OptString(std::string_view) const override { return ToString(); }

protected:
    JNumber() : JValue(JType::Number) {}
    virtual std::int32_t ToInt() const = 0;
    virtual std::int64_t ToLong() const = 0;
    virtual float ToFloat() const = 0;
    virtual double ToDouble() const = 0;
};

class JInt final : public JNumber {
public:
    explicit JInt(std::int32_t value) : _value(value) {}
    std::int32_t value() const { return _value; }
    JPlainValue Value() const override { return _value; }
    JTokenPtr Copy() const override { return std::make_shared<JInt>(_value); }
    void Write(JsonWriter& writer) const override { writer.Write(_value); }
    std::string ToString() const override { return std::to_string(_value); }
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override { return static_cast<std::size_t>(static_cast<std::int64_t>(_value)); }

protected:
    std::int32_t ToInt() const override { return _value; }
    std::int64_t ToLong() const override { return _value; }
    float ToFloat() const override { return static_cast<float>(_value); }
    double ToDouble() const override { return _value; }

private:
    std::int32_t _value;
};

class JLong final : public JNumber {
public:
    explicit JLong(std::int64_t value) : _value(value) {}
    std::int64_t value() const { return _value; }
    JPlainValue Value() const override { return _value; }
    JTokenPtr Copy() const override { return std::make_shared<JLong>(_value); }
    void Write(JsonWriter& writer) const override { writer.Write(_value); }
    std::string ToString() const override { return std::to_string(_value); }
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override { return std::hash<std::int64_t>()(_value); }

protected:
    // The low 32 bits.
    std::int32_t ToInt() const override {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(_value));
    }
    std::int64_t ToLong() const override { return _value; }
    float ToFloat() const override { return static_cast<float>(_value); }
    double ToDouble() const override { return static_cast<double>(_value); }

private:
    std::int64_t _value;
};

class JFloat final : public JNumber {
public:
    explicit JFloat(float value) : _value(value) {}
    float value() const { return _value; }
    JPlainValue Value() const override { return _value; }
    JTokenPtr Copy() const override { return std::make_shared<JFloat>(_value); }
    void Write(JsonWriter& writer) const override { writer.Write(_value); }
    std::string ToString() const override;
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override { return std::hash<float>()(_value); }

protected:
    // Truncation toward zero, saturated at the integer range; NaN gives 0.
    std::int32_t ToInt() const override;
    std::int64_t ToLong() const override;
    float ToFloat() const override { return _value; }
    double ToDouble() const override { return _value; }

private:
    float _value;
};

class JDouble final : public JNumber {
public:
    explicit JDouble(double value) : _value(value) {}
    double value() const { return _value; }
    JPlainValue Value() const override { return _value; }
    JTokenPtr Copy() const override { return std::make_shared<JDouble>(_value); }
    void Write(JsonWriter& writer) const override { writer.Write(_value); }
    std::string ToString() const override;
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override { return std::hash<double>()(_value); }

protected:
    std::int32_t ToInt() const override;
    std::int64_t ToLong() const override;
    float ToFloat() const override { return static_cast<float>(_value); }
    double ToDouble() const override { return _value; }

private:
    double _value;
};

class JString final : public JValue {
public:
    explicit JString(std::string value) : JValue(JType::String), _value(std::move(value)) {}
    const std::string& value() const { return _value; }
    JPlainValue Value() const override { return _value; }
    std::string AsString() const override { return _value; }
    std::optional<std::string> GetString() const override { return _value; }
    std::string OptString(std::string_view) const override { return _value; }
    // Opt… numbers and bools parse the text; the default when it does not parse.
    bool OptBool(bool def) const override;
    std::int32_t OptInt(std::int32_t def) const override;
    std::int64_t OptLong(std::int64_t def) const override;
    float OptFloat(float def) const override;
    double OptDouble(double def) const override;
    JTokenPtr Copy() const override { return std::make_shared<JString>(_value); }
    void Write(JsonWriter& writer) const override { writer.Write(_value); }
    std::string ToString() const override { return _value; }
    bool Equals(const JToken& other) const override;
    std::size_t Hash() const override { return std::hash<std::string>()(_value); }

private:
    std::string _value;
};

// Base of objects and arrays.
class JCollection : public JToken {
public:
    // The child tokens in order (members' values for an object).
    virtual std::vector<JTokenPtr> Children() const = 0;
    JTokenPtr Get(std::string_view path) const override;
    JCollectionPtr AsCollection() const override;
    JCollectionPtr GetCollection() const override;
    JCollectionPtr OptCollection(JCollectionPtr) const override;
    using JToken::OptCollection;

protected:
    explicit JCollection(JType type) : JToken(type) {}
    // Moves every child reference out, leaving the collection empty.
    virtual void MoveChildrenTo(std::vector<JTokenPtr>& out) = 0;
    // Drops the references without recursion as deep as the tree: uniquely owned collections hand
    // their children to a work list first.
    static void ReleaseIteratively(std::vector<JTokenPtr> children);
};

// Members in insertion order, looked up by exact (ordinal) name.
class JObject final : public JCollection {
public:
    using Member = std::pair<std::string, JTokenPtr>;
    using MemberList = std::vector<Member, jdetail::StorageAllocator<Member>>;

    JObject() : JCollection(JType::Object) {}
    // The reader's objects: member storage carved from the token arena.
    explicit JObject(jdetail::ArenaStorage)
        : JCollection(JType::Object), _members(jdetail::StorageAllocator<Member>(true)) {}
    ~JObject() override;

    JTokenPtr operator[](std::string_view name) const override;
    JTokenPtr operator[](int index) const override;
    void SetToken(std::string_view name, JTokenPtr value) override;
    void SetToken(int index, JTokenPtr value) override;
    int Count() const override { return static_cast<int>(_members.size()); }
    JTokenPtr Copy() const override;
    std::vector<JTokenPtr> Children() const override;
    JObjectPtr AsObject() const override;
    JObjectPtr GetObject() const override;
    JObjectPtr OptObject(JObjectPtr) const override;
    using JToken::OptObject;
    void Write(JsonWriter& writer) const override;

    // Same as set by name.
    template <typename T>
    void Add(std::string_view name, T&& value) {
        SetToken(name, Create(std::forward<T>(value)));
    }
    // Room for `count` members without regrowth.
    void Reserve(std::size_t count) { _members.reserve(count); }
    // True when a member was removed.
    bool Remove(std::string_view name);
    void Clear();
    bool ContainsKey(std::string_view name) const { return Find(name) >= 0; }
    std::vector<std::string> Keys() const;
    const MemberList& Members() const { return _members; }
    auto begin() const { return _members.begin(); }
    auto end() const { return _members.end(); }
    // Merges `other` into this object (nested objects and arrays merge, everything else is stored
    // as a copy); returns this object.
    JObjectPtr Merge(const JObjectPtr& other);
    // This object.
    JObjectPtr ToJson() const { return AsObject(); }

    // The tree when its top is an object, else null; throws JsonException on malformed text.
    static JObjectPtr Parse(std::string_view text);
    // Never throws: the parsed object, or a new empty object / `def`.
    static JObjectPtr OptParse(std::string_view text);
    static JObjectPtr OptParse(std::string_view text, JObjectPtr def);

protected:
    void MoveChildrenTo(std::vector<JTokenPtr>& out) override;

private:
    // Objects up to this size are searched member by member; larger ones keep _slots.
    static constexpr size_t kLinearMembers = 8;
    long Find(std::string_view name) const;
    long FindLinear(std::string_view name) const;
    long FindHashed(std::string_view name, size_t hash) const;
    void Reindex();
    // Enters the member at `position` into _slots.
    void Slot(size_t hash, size_t position);

    MemberList _members;
    // Open-addressing table of member positions + 1 (0 is a free slot), hashed by name; a power of
    // two at most half full, built once an object has more than kLinearMembers, else empty.
    std::vector<std::uint32_t> _slots;
};

// An ordered list of tokens.
class JArray final : public JCollection {
public:
    using ItemList = std::vector<JTokenPtr, jdetail::StorageAllocator<JTokenPtr>>;

    JArray() : JCollection(JType::Array) {}
    // The reader's arrays: item storage carved from the token arena.
    explicit JArray(jdetail::ArenaStorage)
        : JCollection(JType::Array), _items(jdetail::StorageAllocator<JTokenPtr>(true)) {}
    // Each item through JToken::Create.
    template <std::ranges::range R>
    explicit JArray(const R& items) : JCollection(JType::Array) {
        for (const auto& item : items) _items.push_back(Create(item));
    }
    ~JArray() override;

    JTokenPtr operator[](std::string_view name) const override;
    JTokenPtr operator[](int index) const override;
    void SetToken(std::string_view name, JTokenPtr value) override;
    void SetToken(int index, JTokenPtr value) override;
    int Count() const override { return static_cast<int>(_items.size()); }
    JTokenPtr Copy() const override;
    std::vector<JTokenPtr> Children() const override { return {_items.begin(), _items.end()}; }
    JArrayPtr AsArray() const override;
    JArrayPtr GetArray() const override;
    JArrayPtr OptArray(JArrayPtr) const override;
    using JToken::OptArray;
    void Write(JsonWriter& writer) const override;

    bool IsReadOnly() const { return false; }
    // Appends an item (a null token → new JNull; other values through Create).
    template <typename T>
    void Add(T&& item) {
        AddToken(Create(std::forward<T>(item)));
    }
    void AddToken(JTokenPtr item);
    // Room for `count` elements without regrowth.
    void Reserve(std::size_t count) { _items.reserve(count); }
    template <std::ranges::range R>
    void AddRange(const R& items) {
        for (const auto& item : items) AddToken(Create(item));
    }
    // Throws std::out_of_range unless 0 <= index <= Count.
    void Insert(int index, JTokenPtr item);
    // Removes the first element equal to item; true when one was removed.
    bool Remove(const JTokenPtr& item);
    // Throws std::out_of_range unless 0 <= index < Count.
    void RemoveAt(int index);
    void Clear() { _items.clear(); }
    // First index of an equal element, or -1.
    int IndexOf(const JTokenPtr& item) const;
    bool Contains(const JTokenPtr& item) const { return IndexOf(item) >= 0; }
    // Copies the elements into `target` from `start`; throws std::out_of_range when they do not fit.
    void CopyTo(std::vector<JTokenPtr>& target, int start) const;
    // Null when empty.
    JTokenPtr First() const { return _items.empty() ? nullptr : _items.front(); }
    JTokenPtr Last() const { return _items.empty() ? nullptr : _items.back(); }
    const ItemList& Items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    // Merges element by element (see JObject::Merge); returns this array.
    JArrayPtr Merge(const JArrayPtr& other);

    // An array of item.ToJson() / convert(item) for each item.
    template <std::ranges::range R>
    static JArrayPtr From(const R& items) {
        auto a = std::make_shared<JArray>();
        for (const auto& item : items) a->AddToken(item.ToJson());
        return a;
    }
    template <std::ranges::range R, typename F>
    static JArrayPtr From(const R& items, F convert) {
        auto a = std::make_shared<JArray>();
        for (const auto& item : items) a->AddToken(Create(convert(item)));
        return a;
    }
    // Every element through convert.
    template <typename T>
    std::vector<T> ToList(const std::function<T(const JTokenPtr&)>& convert) const {
        std::vector<T> out;
        if (!convert) return out;
        out.reserve(_items.size());
        for (const auto& item : _items) out.push_back(convert(item));
        return out;
    }
    // Without a converter: Count default values.
    template <typename T>
    std::vector<T> ToArray(const std::function<T(const JTokenPtr&)>& convert = {}) const {
        if (!convert) return std::vector<T>(_items.size());
        return ToList<T>(convert);
    }

    static JArrayPtr Parse(std::string_view text);
    static JArrayPtr OptParse(std::string_view text);
    static JArrayPtr OptParse(std::string_view text, JArrayPtr def);

protected:
    void MoveChildrenTo(std::vector<JTokenPtr>& out) override;

private:
    ItemList _items;
};

namespace jdetail {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsSharedToken : std::false_type {};
template <typename T>
struct IsSharedToken<std::shared_ptr<T>> : std::is_base_of<JToken, T> {};
const char* Demangle(const char* mangled);
}  // namespace jdetail

template <typename T>
JTokenPtr JToken::Create(T&& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return std::make_shared<JNull>();
    } else if constexpr (jdetail::IsSharedToken<V>::value) {
        if (!value) return std::make_shared<JNull>();
        return JTokenPtr(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return std::make_shared<JString>(std::forward<T>(value));
    } else if constexpr (std::is_same_v<V, std::string_view>) {
        return std::make_shared<JString>(std::string(value));
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        if (value == nullptr) return std::make_shared<JNull>();
        return std::make_shared<JString>(std::string(value));
    } else if constexpr (std::is_array_v<V> &&
                         std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>) {
        return std::make_shared<JString>(std::string(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return std::make_shared<JBool>(value);
    } else if constexpr (std::is_same_v<V, int>) {
        return std::make_shared<JInt>(value);
    } else if constexpr (std::is_same_v<V, float>) {
        return std::make_shared<JFloat>(value);
    } else if constexpr (std::is_same_v<V, long> || std::is_same_v<V, long long>) {
        return std::make_shared<JLong>(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<V, double>) {
        return std::make_shared<JDouble>(value);
    } else if constexpr (jdetail::IsOptional<V>::value) {
        using E = typename V::value_type;
        if constexpr (std::is_same_v<E, bool> || std::is_same_v<E, int> || std::is_same_v<E, float> ||
                      std::is_same_v<E, long> || std::is_same_v<E, long long> || std::is_same_v<E, double> ||
                      std::is_same_v<E, std::string>) {
            if (!value) return std::make_shared<JNull>();
            return Create(*value);
        } else {
            FailCreate(typeid(V).name());
        }
    } else if constexpr (std::ranges::range<V>) {
        auto a = std::make_shared<JArray>();
        for (auto&& item : value) {
            // Containers that hand out proxies (std::vector<bool>) wrap the value they stand for.
            if constexpr (std::is_same_v<std::ranges::range_value_t<V>, bool>) {
                a->AddToken(Create(static_cast<bool>(item)));
            } else {
                a->AddToken(Create(item));
            }
        }
        return a;
    } else {
        FailCreate(typeid(V).name());
    }
}

}  // namespace framework
