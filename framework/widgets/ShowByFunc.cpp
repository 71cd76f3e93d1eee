#include "framework/widgets/ShowByFunc.h"

#include <map>
#include <unordered_map>

#include "engine/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace framework {

namespace {

struct TypeQueries {
    std::string typeName;
    std::map<std::string, ShowByFunc::Query, std::less<>> queries;
};

// Queries live with the engine's other registrations, so a new engine starts with the set that
// was registered for it.
struct QueryRegistry : engine::EngineServices::Service {
    std::unordered_map<std::type_index, TypeQueries> types;
};

QueryRegistry& Registry() {
    return engine::EngineServices::Current().Get<QueryRegistry>();
}

}  // namespace

void ShowByFunc::Register(std::type_index type, const std::string& typeName, const std::string& name,
                          Query query) {
    TypeQueries& t = Registry().types[type];
    t.typeName = typeName;
    t.queries[name] = std::move(query);
}

void ShowByFunc::DeclareFields(engine::FieldBinder& b) {
    b.Bind("InvokeTarget", InvokeTarget);
    b.Value("InvokeType", InvokeType);
    b.Value("FuncName", FuncName);
    b.Value("Show", Show);
    b.Bind("Targets", Targets);
}

void ShowByFunc::Awake() {
    if (!InvokeTarget || FuncName.empty()) return;
    auto& types = Registry().types;
    engine::Component* target = nullptr;
    const TypeQueries* queries = nullptr;
    for (engine::Component* c : InvokeTarget->GetComponents<engine::Component>()) {
        auto it = types.find(typeid(*c));
        if (it == types.end()) continue;
        if (!InvokeType.empty() && it->second.typeName != InvokeType) continue;
        target = c;
        queries = &it->second;
        break;
    }
    std::string typeName =
        queries ? queries->typeName : (InvokeType.empty() ? InvokeTarget->name() : InvokeType);
    const Query* query = nullptr;
    if (queries)
        if (auto it = queries->queries.find(FuncName); it != queries->queries.end()) query = &it->second;
    if (!query) {
        engine::Log::Error("ShowByFunc: " + typeName + "." + FuncName + " not found!");
        return;
    }
    std::any answer = (*query)(*target);
    const bool* yes = std::any_cast<bool>(&answer);
    if (!yes) {
        engine::Log::Error("ShowByFunc: " + typeName + "." + FuncName + " should return bool!");
        return;
    }
    bool visible = Show ? *yes : !*yes;
    if (Targets.empty()) {
        node()->SetActive(visible);
        return;
    }
    for (auto& t : Targets)
        if (t) t->SetActive(visible);
}

}  // namespace framework
