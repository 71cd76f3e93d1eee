#include "framework/json/JToken.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "engine/text/NumberFormat.h"
#include "framework/json/JsonReader.h"

namespace framework {

using engine::NumberFormat;

const char* JTypeName(JType type) {
    switch (type) {
        case JType::None:
            return "None";
        case JType::Null:
            return "Null";
        case JType::Bool:
            return "Bool";
        case JType::Number:
            return "Number";
        case JType::String:
            return "String";
        case JType::Object:
            return "Object";
        case JType::Array:
            return "Array";
    }
    return "None";
}

JInvalidTypeException::JInvalidTypeException(std::string_view label, std::string_view kind,
                                             std::string_view name)
    : JsonException("Try to do " + std::string(label) + "() on " + std::string(kind) + " token! (name=\"" +
                    std::string(name) + "\")") {}

JIndexOutOfRangeException::JIndexOutOfRangeException(long long index, int count, std::string_view name)
    : JsonException("Index " + std::to_string(index) + " out of array range! (count=" +
                    std::to_string(count) + ",name=\"" + std::string(name) + "\")") {}

namespace jdetail {
const char* Demangle(const char* mangled) {
    thread_local std::string out;
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    out = (status == 0 && d) ? d : mangled;
    std::free(d);
    return out.c_str();
}
}  // namespace jdetail

void JToken::Fail(std::string_view label) const {
    throw JInvalidTypeException(label, JTypeName(_type), _name);
}

void JToken::FailCreate(const char* typeName) {
    throw JInvalidTypeException("Can not cast from " + std::string(jdetail::Demangle(typeName)) +
                                " to framework::JToken!");
}

JTokenPtr JToken::operator[](std::string_view) const {
    Fail("Get[string]");
}
JTokenPtr JToken::operator[](int) const {
    Fail("Get[int]");
}
void JToken::SetToken(std::string_view, JTokenPtr) {
    Fail("Set[string]");
}
void JToken::SetToken(int, JTokenPtr) {
    Fail("Set[int]");
}
JTokenPtr JToken::Get(std::string_view path) const {
    return std::make_shared<JNone>(std::string(path));
}
int JToken::Count() const {
    Fail("Count");
}
JPlainValue JToken::AsValue() const {
    Fail("AsValue");
}
bool JToken::AsBool() const {
    Fail("AsBool");
}
std::int32_t JToken::AsInt() const {
    Fail("AsInt");
}
std::int64_t JToken::AsLong() const {
    Fail("AsLong");
}
float JToken::AsFloat() const {
    Fail("AsFloat");
}
double JToken::AsDouble() const {
    Fail("AsDouble");
}
std::string JToken::AsString() const {
    Fail("AsString");
}
JCollectionPtr JToken::AsCollection() const {
    Fail("AsCollection");
}
JArrayPtr JToken::AsArray() const {
    Fail("AsArray");
}
JObjectPtr JToken::AsObject() const {
    Fail("AsObject");
}

JCollectionPtr JToken::OptCollection() const {
    auto c = OptCollection(nullptr);
    return c ? c : std::make_shared<JArray>();
}
JArrayPtr JToken::OptArray() const {
    auto a = OptArray(nullptr);
    return a ? a : std::make_shared<JArray>();
}
JObjectPtr JToken::OptObject() const {
    auto o = OptObject(nullptr);
    return o ? o : std::make_shared<JObject>();
}

namespace {
// Writes straight into the returned text, reserved at the size of the last text written on this
// thread (documents of one kind come in runs); a reservation far too large is given back.
std::string WriteText(const JToken& token, bool indented) {
    thread_local size_t lastSize = 0;
    std::string out;
    out.reserve(lastSize);
    {
        JsonWriter w(out, indented);
        token.Write(w);
    }
    lastSize = out.size();
    if (out.capacity() > 2 * out.size() + 256) out.shrink_to_fit();
    return out;
}
}  // namespace

std::string JToken::ToString() const {
    return WriteText(*this, false);
}

std::string JToken::ToFormatString() const {
    return WriteText(*this, true);
}

std::size_t JToken::Hash() const {
    return std::hash<const void*>()(this);
}

bool JToken::Equals(const JTokenPtr& a, const JTokenPtr& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->Equals(*b);
}

bool operator==(const JToken& a, const JToken& b) {
    return &a == &b || a.Equals(b);
}

JTokenPtr JToken::Parse(std::string_view text) {
    return JsonReader::Read(text);
}

JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
    try {
        return JsonReader::Read(text);
    } catch (...) {
        return def;
    }
}

// Values ---------------------------------------------------------------------------------------

bool JBool::Equals(const JToken& other) const {
    auto o = dynamic_cast<const JBool*>(&other);
    return o && o->_value == _value;
}
bool JInt::Equals(const JToken& other) const {
    auto o = dynamic_cast<const JInt*>(&other);
    return o && o->_value == _value;
}
bool JLong::Equals(const JToken& other) const {
    auto o = dynamic_cast<const JLong*>(&other);
    return o && o->_value == _value;
}
bool JFloat::Equals(const JToken& other) const {
    auto o = dynamic_cast<const JFloat*>(&other);
    return o && o->_value == _value;
}
bool JDouble::Equals(const JToken& other) const {
    auto o = dynamic_cast<const JDouble*>(&other);
    return o && o->_value == _value;
}
bool JString::Equals(const JToken& other) const {
    auto o = dynamic_cast<const JString*>(&other);
    return o && o->_value == _value;
}

namespace {
template <typename I>
I TruncateSaturated(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (v >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}
}  // namespace

std::string JFloat::ToString() const {
    return NumberFormat::General(_value);
}
std::int32_t JFloat::ToInt() const {
    return TruncateSaturated<std::int32_t>(_value);
}
std::int64_t JFloat::ToLong() const {
    return TruncateSaturated<std::int64_t>(_value);
}
std::string JDouble::ToString() const {
    return NumberFormat::General(_value);
}
std::int32_t JDouble::ToInt() const {
    return TruncateSaturated<std::int32_t>(_value);
}
std::int64_t JDouble::ToLong() const {
    return TruncateSaturated<std::int64_t>(_value);
}

bool JString::OptBool(bool def) const {
    bool v;
    return NumberFormat::TryParseBool(_value, v) ? v : def;
}
std::int32_t JString::OptInt(std::int32_t def) const {
    std::int32_t v;
    return NumberFormat::TryParseInt32(_value, v) ? v : def;
}
std::int64_t JString::OptLong(std::int64_t def) const {
    std::int64_t v;
    return NumberFormat::TryParseInt64(_value, v) ? v : def;
}
float JString::OptFloat(float def) const {
    float v;
    return NumberFormat::TryParseFloat(_value, v) ? v : def;
}
double JString::OptDouble(double def) const {
    double v;
    return NumberFormat::TryParseDouble(_value, v) ? v : def;
}

// Collections ----------------------------------------------------------------------------------

JTokenPtr JCollection::Get(std::string_view path) const {
    JTokenPtr current = std::const_pointer_cast<JToken>(shared_from_this());
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string_view segment =
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (current->Type() != JType::Object && current->Type() != JType::Array) {
            return std::make_shared<JNone>(std::string(segment));
        }
        current = (*current)[segment];
        if (dot == std::string_view::npos) return current;
        start = dot + 1;
    }
}

JCollectionPtr JCollection::AsCollection() const {
    return std::static_pointer_cast<JCollection>(std::const_pointer_cast<JToken>(shared_from_this()));
}
JCollectionPtr JCollection::GetCollection() const {
    return AsCollection();
}
JCollectionPtr JCollection::OptCollection(JCollectionPtr) const {
    return AsCollection();
}

void JCollection::ReleaseIteratively(std::vector<JTokenPtr> children) {
    std::vector<JTokenPtr> work;
    for (;;) {
        for (auto& c : children) {
            if (c && c.use_count() == 1 && (c->IsArray() || c->IsObject())) work.push_back(std::move(c));
        }
        children.clear();
        if (work.empty()) return;
        JTokenPtr t = std::move(work.back());
        work.pop_back();
        static_cast<JCollection*>(t.get())->MoveChildrenTo(children);
    }
}

namespace {
// Nesting of collection destructors running plain member destruction on this thread; past the
// limit they switch to the iterative release.
thread_local int g_releaseDepth = 0;
constexpr int kRecursiveReleaseLimit = 256;
}  // namespace

// JObject ---------------------------------------------------------------------------------------

JObject::~JObject() {
    if (_members.empty()) return;
    if (g_releaseDepth < kRecursiveReleaseLimit) {
        ++g_releaseDepth;
        _members.clear();
        --g_releaseDepth;
        return;
    }
    std::vector<JTokenPtr> children;
    MoveChildrenTo(children);
    ReleaseIteratively(std::move(children));
}

void JObject::MoveChildrenTo(std::vector<JTokenPtr>& out) {
    for (auto& m : _members) out.push_back(std::move(m.second));
    _members.clear();
    _slots.clear();
}

namespace {
size_t NameHash(std::string_view name) {
    return std::hash<std::string_view>()(name);
}

// Size and first byte settle most mismatches of sibling names without a memcmp call.
bool SameName(const std::string& a, std::string_view b) {
    return a.size() == b.size() &&
           (b.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), b.size()) == 0));
}
}  // namespace

long JObject::Find(std::string_view name) const {
    return _slots.empty() ? FindLinear(name) : FindHashed(name, NameHash(name));
}

long JObject::FindLinear(std::string_view name) const {
    for (size_t i = 0; i < _members.size(); ++i) {
        if (SameName(_members[i].first, name)) return static_cast<long>(i);
    }
    return -1;
}

long JObject::FindHashed(std::string_view name, size_t hash) const {
    const size_t mask = _slots.size() - 1;
    for (size_t h = hash & mask;; h = (h + 1) & mask) {
        const std::uint32_t slot = _slots[h];
        if (slot == 0) return -1;
        if (SameName(_members[slot - 1].first, name)) return static_cast<long>(slot - 1);
    }
}

void JObject::Reindex() {
    _slots.clear();
    if (_members.size() <= kLinearMembers) return;
    size_t size = 32;
    while (size < _members.size() * 2) size *= 2;
    _slots.assign(size, 0);
    for (size_t i = 0; i < _members.size(); ++i) Slot(NameHash(_members[i].first), i);
}

void JObject::Slot(size_t hash, size_t position) {
    const size_t mask = _slots.size() - 1;
    size_t h = hash & mask;
    while (_slots[h] != 0) h = (h + 1) & mask;
    _slots[h] = static_cast<std::uint32_t>(position + 1);
}

JTokenPtr JObject::operator[](std::string_view name) const {
    long i = Find(name);
    if (i < 0) return std::make_shared<JNone>(std::string(name));
    return _members[i].second;
}

JTokenPtr JObject::operator[](int index) const {
    return (*this)[std::to_string(index)];
}

void JObject::SetToken(std::string_view name, JTokenPtr value) {
    if (!value) value = std::make_shared<JNull>();
    // A token fresh from the reader has no name yet: appending skips assign's overlap handling.
    if (value->_name.empty()) {
        value->_name.append(name);
    } else {
        value->_name.assign(name);
    }
    const bool hashed = !_slots.empty() || _members.size() >= kLinearMembers;
    const size_t hash = hashed ? NameHash(name) : 0;
    long i = _slots.empty() ? FindLinear(name) : FindHashed(name, hash);
    if (i >= 0) {
        _members[i].second = std::move(value);
        return;
    }
    if (_members.capacity() == 0) _members.reserve(4);
    _members.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                          std::forward_as_tuple(std::move(value)));
    if (!hashed) return;
    if (_slots.empty() || _members.size() * 2 > _slots.size()) {
        Reindex();
    } else {
        Slot(hash, _members.size() - 1);
    }
}

void JObject::SetToken(int index, JTokenPtr value) {
    SetToken(std::to_string(index), std::move(value));
}

JTokenPtr JObject::Copy() const {
    auto o = std::make_shared<JObject>();
    o->_members.reserve(_members.size());
    for (const auto& [name, value] : _members) o->SetToken(name, value->Copy());
    return o;
}

std::vector<JTokenPtr> JObject::Children() const {
    std::vector<JTokenPtr> out;
    out.reserve(_members.size());
    for (const auto& m : _members) out.push_back(m.second);
    return out;
}

JObjectPtr JObject::AsObject() const {
    return std::static_pointer_cast<JObject>(std::const_pointer_cast<JToken>(shared_from_this()));
}
JObjectPtr JObject::GetObject() const {
    return AsObject();
}
JObjectPtr JObject::OptObject(JObjectPtr) const {
    return AsObject();
}

void JObject::Write(JsonWriter& writer) const {
    writer.WriteObjectStart();
    for (const auto& [name, value] : _members) {
        writer.WritePropertyName(name);
        value->Write(writer);
    }
    writer.WriteObjectEnd();
}

bool JObject::Remove(std::string_view name) {
    long i = Find(name);
    if (i < 0) return false;
    _members.erase(_members.begin() + i);
    if (!_slots.empty()) Reindex();
    return true;
}

void JObject::Clear() {
    _members.clear();
    _slots.clear();
}

std::vector<std::string> JObject::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_members.size());
    for (const auto& m : _members) keys.push_back(m.first);
    return keys;
}

JObjectPtr JObject::Merge(const JObjectPtr& other) {
    JObjectPtr self = AsObject();
    if (!other || other.get() == this) return self;
    for (const auto& [name, value] : other->_members) {
        long i = Find(name);
        if (i >= 0) {
            const JTokenPtr& mine = _members[i].second;
            if (mine->IsObject() && value->IsObject()) {
                std::static_pointer_cast<JObject>(mine)->Merge(std::static_pointer_cast<JObject>(value));
                continue;
            }
            if (mine->IsArray() && value->IsArray()) {
                std::static_pointer_cast<JArray>(mine)->Merge(std::static_pointer_cast<JArray>(value));
                continue;
            }
        }
        SetToken(name, value->Copy());
    }
    return self;
}

JObjectPtr JObject::Parse(std::string_view text) {
    JTokenPtr t = JsonReader::Read(text);
    return t->IsObject() ? std::static_pointer_cast<JObject>(t) : nullptr;
}

JObjectPtr JObject::OptParse(std::string_view text) {
    auto o = OptParse(text, nullptr);
    return o ? o : std::make_shared<JObject>();
}

JObjectPtr JObject::OptParse(std::string_view text, JObjectPtr def) {
    try {
        auto o = Parse(text);
        return o ? o : def;
    } catch (...) {
        return def;
    }
}

// JArray ----------------------------------------------------------------------------------------

JArray::~JArray() {
    if (_items.empty()) return;
    if (g_releaseDepth < kRecursiveReleaseLimit) {
        ++g_releaseDepth;
        _items.clear();
        --g_releaseDepth;
        return;
    }
    std::vector<JTokenPtr> children;
    MoveChildrenTo(children);
    ReleaseIteratively(std::move(children));
}

void JArray::MoveChildrenTo(std::vector<JTokenPtr>& out) {
    for (auto& item : _items) out.push_back(std::move(item));
    _items.clear();
}

JTokenPtr JArray::operator[](std::string_view name) const {
    std::int32_t index = 0;
    if (!NumberFormat::TryParseInt32(name, index)) {
        throw JInvalidTypeException("Get[string]", JTypeName(Type()), Name());
    }
    return (*this)[index];
}

JTokenPtr JArray::operator[](int index) const {
    if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(index, Count(), Name());
    return _items[index];
}

void JArray::SetToken(std::string_view name, JTokenPtr value) {
    std::int32_t index = 0;
    if (!NumberFormat::TryParseInt32(name, index)) {
        throw JInvalidTypeException("Set[string]", JTypeName(Type()), Name());
    }
    SetToken(index, std::move(value));
}

void JArray::SetToken(int index, JTokenPtr value) {
    if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(index, Count(), Name());
    _items[index] = value ? std::move(value) : std::make_shared<JNull>();
}

JTokenPtr JArray::Copy() const {
    auto a = std::make_shared<JArray>();
    a->_items.reserve(_items.size());
    for (const auto& item : _items) a->_items.push_back(item->Copy());
    return a;
}

JArrayPtr JArray::AsArray() const {
    return std::static_pointer_cast<JArray>(std::const_pointer_cast<JToken>(shared_from_this()));
}
JArrayPtr JArray::GetArray() const {
    return AsArray();
}
JArrayPtr JArray::OptArray(JArrayPtr) const {
    return AsArray();
}

void JArray::Write(JsonWriter& writer) const {
    writer.WriteArrayStart();
    for (const auto& item : _items) item->Write(writer);
    writer.WriteArrayEnd();
}

void JArray::AddToken(JTokenPtr item) {
    if (_items.capacity() == 0) _items.reserve(4);
    _items.push_back(item ? std::move(item) : std::make_shared<JNull>());
}

void JArray::Insert(int index, JTokenPtr item) {
    if (index < 0 || index > Count()) throw std::out_of_range("index");
    _items.insert(_items.begin() + index, item ? std::move(item) : std::make_shared<JNull>());
}

bool JArray::Remove(const JTokenPtr& item) {
    int i = IndexOf(item);
    if (i < 0) return false;
    _items.erase(_items.begin() + i);
    return true;
}

void JArray::RemoveAt(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("index");
    _items.erase(_items.begin() + index);
}

int JArray::IndexOf(const JTokenPtr& item) const {
    for (size_t i = 0; i < _items.size(); ++i) {
        if (JToken::Equals(_items[i], item)) return static_cast<int>(i);
    }
    return -1;
}

void JArray::CopyTo(std::vector<JTokenPtr>& target, int start) const {
    if (start < 0 || static_cast<size_t>(start) + _items.size() > target.size())
        throw std::out_of_range("start");
    for (size_t i = 0; i < _items.size(); ++i) target[start + i] = _items[i];
}

JArrayPtr JArray::Merge(const JArrayPtr& other) {
    JArrayPtr self = AsArray();
    if (!other || other.get() == this) return self;
    for (size_t i = 0; i < other->_items.size(); ++i) {
        const JTokenPtr& theirs = other->_items[i];
        if (i < _items.size()) {
            JTokenPtr& mine = _items[i];
            if (mine->IsObject() && theirs->IsObject()) {
                std::static_pointer_cast<JObject>(mine)->Merge(std::static_pointer_cast<JObject>(theirs));
            } else if (mine->IsArray() && theirs->IsArray()) {
                std::static_pointer_cast<JArray>(mine)->Merge(std::static_pointer_cast<JArray>(theirs));
            } else {
                mine = theirs->Copy();
            }
        } else {
            _items.push_back(theirs->Copy());
        }
    }
    return self;
}

JArrayPtr JArray::Parse(std::string_view text) {
    JTokenPtr t = JsonReader::Read(text);
    return t->IsArray() ? std::static_pointer_cast<JArray>(t) : nullptr;
}

JArrayPtr JArray::OptParse(std::string_view text) {
    auto a = OptParse(text, nullptr);
    return a ? a : std::make_shared<JArray>();
}

JArrayPtr JArray::OptParse(std::string_view text, JArrayPtr def) {
    try {
        auto a = Parse(text);
        return a ? a : def;
    } catch (...) {
        return def;
    }
}

}  // namespace framework
