#pragma once
#include <any>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/FieldBinder.h"

namespace framework {

// Shows or hides objects by a yes/no query asked once when it is created: the query FuncName of a
// component on InvokeTarget (of type InvokeType, else the first component there that has queries).
// Show false inverts the answer. Targets empty means its own object. A query not found, or one
// that does not answer yes or no, is an error line and changes nothing.
class ShowByFunc : public engine::Component {
public:
    // What a query answers; only a bool counts as yes or no.
    using Query = std::function<std::any(engine::Component&)>;

    engine::Ref<engine::Node> InvokeTarget;
    std::string InvokeType;
    std::string FuncName;
    bool Show = true;
    std::vector<engine::Ref<engine::Node>> Targets;

    void DeclareFields(engine::FieldBinder& b);

    // Makes a method of T without arguments callable by name; typeName is the name log lines use.
    template <class T, class R>
    static void RegisterQuery(const std::string& typeName, const std::string& name, R (T::*method)()) {
        Register(typeid(T), typeName, name, [method](engine::Component& c) -> std::any {
            return std::any((static_cast<T&>(c).*method)());
        });
    }
    template <class T, class R>
    static void RegisterQuery(const std::string& typeName, const std::string& name, R (T::*method)() const) {
        Register(typeid(T), typeName, name, [method](engine::Component& c) -> std::any {
            return std::any((static_cast<const T&>(c).*method)());
        });
    }
    static void Register(std::type_index type, const std::string& typeName, const std::string& name,
                         Query query);

protected:
    void Awake() override;
};

}  // namespace framework
