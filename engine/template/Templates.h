#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Template.h"

namespace engine {

// What a component reader gets while one instance is built.
class TemplateBuild {
public:
    TemplateBuild(const Template& tpl, Node* root) : _tpl(tpl), _root(root) {}
    const Template& tpl() const { return _tpl; }
    Node* root() const { return _root; }
    // "a/b/c" of a node inside the instance (its own name first), for error lines.
    std::string PathOf(const Node* n) const;
    // Runs f after every node and component of the instance exists, before anything wakes
    // (references between nodes resolve there). Deferred work runs in the order it was added.
    void Defer(std::function<void()> f) { _deferred.push_back(std::move(f)); }
    // Writes an error line "Template \"<name>\": <text>".
    void Error(const std::string& text) const;
    void RunDeferred();

private:
    const Template& _tpl;
    Node* _root;
    std::vector<std::function<void()>> _deferred;
};

// The registry of component types a template may name, and the builder of live trees. The
// registry belongs to the current engine (EngineServices): a new engine knows only the built-ins.
//
// A node object: {"name", "active", "tag", "rect" | "transform", "components": [...],
// "children": [...]}. A component object: {"type": "<registered name>", "enabled", ...values}.
// See docs/templates.md for every built-in type and its values.
class Templates {
public:
    // Adds a component of the type to node and reads its values (now, or deferred for references).
    using Reader = std::function<Component*(Node* node, const TemplateValue& values, TemplateBuild& build)>;

    // Registers (or replaces) the reader of a type name.
    static void RegisterComponent(std::string type, Reader reader);
    // Registers a game behaviour: the template adds T and, once the instance exists, calls
    // T::DeclareFields(FieldBinder&) when T has one.
    template <class T>
    static void RegisterBehaviour(std::string type) {
        std::string name = type;
        RegisterComponent(std::move(type),
                          [name](Node* n, const TemplateValue& values, TemplateBuild& build) {
                              T* c = n->AddComponent<T>();
                              if constexpr (requires(T & t, FieldBinder & b) { t.DeclareFields(b); }) {
                                  Ref<T> ref(c);
                                  build.Defer([ref, name, n, &values, &build]() {
                                      if (!ref) return;
                                      FieldBinder binder(build.tpl().name(), name, n, build.root(), values);
                                      ref.Get()->DeclareFields(binder);
                                      binder.ReportUnused();
                                  });
                              }
                              return c;
                          });
    }
    static bool IsRegistered(std::string_view type);

    // Builds the template's tree under parent (a root of the active scene when null), inside one
    // awake batch: every node and component exists and every field is bound before the first
    // Awake. Unknown component types and bad values are error lines naming the template and the
    // node path; the rest of the tree is still built. Null only when tpl is null.
    static Node* Instantiate(const Template& tpl, Node* parent = nullptr);

    // Back to the built-in types only (game behaviours registered since are forgotten).
    static void Reset();
};

}  // namespace engine
