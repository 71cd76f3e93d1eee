#pragma once
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/template/Template.h"
#include "engine/template/TemplateValue.h"

namespace engine {

// Hands a component the values written for it in a template. A behaviour declares its fields in
// `void DeclareFields(FieldBinder&)`; the binder runs once the whole instance exists and before
// anything in it wakes. Node and component fields take a path relative to the component's node
// ("Panel/Close"; "" is the node itself; a leading "/" starts at the instance's root). A field the
// template leaves out keeps its default. A path that finds no node, a node without the component,
// or a value of the wrong shape is an error line naming the template, the node, the field and the
// path; the field keeps its default. Members no declaration asked for are reported as warnings.
class FieldBinder {
public:
    FieldBinder(const std::string& templateName, std::string typeName, Node* node, Node* instanceRoot,
                const TemplateValue& values);

    // Node or component references by path.
    template <class T>
    void Bind(std::string_view field, Ref<T>& out) {
        const TemplateValue* v = Take(field);
        if (!v) return;
        if (!v->IsString()) return WrongShape(field, "a path");
        if (T* found = Lookup<T>(field, v->AsString())) out = found;
    }
    // A list of references: an array of paths.
    template <class T>
    void Bind(std::string_view field, std::vector<Ref<T>>& out) {
        const TemplateValue* v = Take(field);
        if (!v) return;
        if (!v->IsArray()) return WrongShape(field, "an array of paths");
        out.clear();
        for (const auto& item : v->Items()) {
            if (!item.IsString()) {
                WrongShape(field, "an array of paths");
                continue;
            }
            out.emplace_back(Lookup<T>(field, item.AsString()));
        }
    }
    // Plain values.
    void Value(std::string_view field, bool& out);
    void Value(std::string_view field, int& out);
    void Value(std::string_view field, float& out);
    void Value(std::string_view field, double& out);
    void Value(std::string_view field, std::string& out);
    void Value(std::string_view field, Vector2& out);
    void Value(std::string_view field, Vector3& out);
    void Value(std::string_view field, Color& out);
    void Value(std::string_view field, std::vector<std::string>& out);
    void Value(std::string_view field, std::vector<int>& out);
    void Value(std::string_view field, std::vector<float>& out);
    // An enumeration stored as its number.
    template <class E>
    requires std::is_enum_v<E>
    void Value(std::string_view field, E& out) {
        int n = int(out);
        Value(field, n);
        out = E(n);
    }
    // An enumeration written by name (or as its number).
    template <class E>
    void Enum(std::string_view field, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const TemplateValue* v = Take(field);
        if (!v) return;
        if (v->IsNumber()) {
            out = E(v->AsInt());
            return;
        }
        if (v->IsString())
            for (const auto& [n, e] : names)
                if (v->AsString() == n) {
                    out = e;
                    return;
                }
        std::string all;
        for (const auto& [n, e] : names) all += (all.empty() ? "" : ", ") + std::string(n);
        Fail(field, "expected one of " + all);
    }
    // A template by resource path (loaded now).
    void Asset(std::string_view field, TemplatePtr& out);
    // A sprite by resource path.
    void Asset(std::string_view field, SpritePtr& out);
    // The raw value of a member (null when absent); marks it used.
    const TemplateValue& Raw(std::string_view field);
    bool Has(std::string_view field) const { return _values.Has(field); }

    // The node at a path relative to the component's node, or null after an error line.
    Node* ResolvePath(std::string_view field, std::string_view path);
    // Errors reported so far.
    int errors() const { return _errors; }
    // Warns once per member that no declaration used ("type" and "enabled" are the format's own).
    void ReportUnused();
    // "Template \"<name>\": <Type> on \"<node path>\"", the prefix of this binder's lines.
    std::string Where() const;

private:
    const TemplateValue* Take(std::string_view field);
    void WrongShape(std::string_view field, const char* expected);
    void Fail(std::string_view field, const std::string& what);
    template <class T>
    T* Lookup(std::string_view field, std::string_view path) {
        Node* n = ResolvePath(field, path);
        if (!n) return nullptr;
        if constexpr (std::is_same_v<T, Node>) {
            return n;
        } else {
            T* c = n->GetComponent<T>();
            if (!c) Fail(field, "node at \"" + std::string(path) + "\" has no " + TypeLabel<T>());
            return c;
        }
    }
    template <class T>
    static std::string TypeLabel() {
        return Demangle(typeid(T).name());
    }
    static std::string Demangle(const char* mangled);

    const std::string& _template;
    std::string _type;
    Node* _node;
    Node* _root;
    const TemplateValue& _values;
    std::set<std::string, std::less<>> _used;
    int _errors = 0;
};

}  // namespace engine
