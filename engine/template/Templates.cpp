#include "engine/template/Templates.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/Engine.h"
#include "engine/EngineServices.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/template/TemplateConvert.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAssets.h"

namespace engine {

void RegisterBuiltinComponents();

namespace {

// The component readers and parsed templates of one engine.
struct TemplateState : EngineServices::Service {
    std::map<std::string, Templates::Reader, std::less<>> readers;
    std::map<std::string, TemplatePtr, std::less<>> cache;
    bool builtins = false;
};

TemplateState& State() {
    return EngineServices::Current().Get<TemplateState>();
}

std::map<std::string, Templates::Reader, std::less<>>& Registry() {
    TemplateState& s = State();
    if (!s.builtins) {
        s.builtins = true;
        RegisterBuiltinComponents();
    }
    return s.readers;
}

std::map<std::string, TemplatePtr, std::less<>>& Cache() {
    return State().cache;
}

// The document reader is the process's one JSON parser, installed once at start-up.
Template::Reader& TheReader() {
    static Template::Reader r;
    return r;
}

void ResetReader() {
    TheReader() = nullptr;
}

const ProcessState::Registration g_readerReset("engine::Template reader", &ResetReader);

void ReadRect(Node* n, const TemplateValue& r, TemplateBuild& build) {
    auto* rt = n->AddComponent<RectTransform>();
    auto vec = [&](const char* key, auto setter) {
        const TemplateValue& v = r[key];
        if (v.IsNull()) return;
        if (auto p = TemplateConvert::ToVector2(v))
            setter(*p);
        else
            build.Error("node \"" + build.PathOf(n) + "\": rect." + key + " must be [x, y]");
    };
    if (r["stretch"].AsBool()) rt->Stretch();
    vec("anchorMin", [&](Vector2 p) { rt->SetAnchorMin(p); });
    vec("anchorMax", [&](Vector2 p) { rt->SetAnchorMax(p); });
    vec("pivot", [&](Vector2 p) { rt->SetPivot(p); });
    vec("size", [&](Vector2 p) { rt->SetSizeDelta(p); });
    vec("pos", [&](Vector2 p) { rt->SetAnchoredPosition(p); });
    vec("offsetMin", [&](Vector2 p) { rt->SetOffsetMin(p); });
    vec("offsetMax", [&](Vector2 p) { rt->SetOffsetMax(p); });
    if (auto s = TemplateConvert::ToVector3(r["scale"]))
        n->SetLocalScale(r["scale"].IsNumber() ? Vector3{s->x, s->y, 1} : *s);
    if (r["rotation"].IsNumber()) n->SetLocalRotation(r["rotation"].AsFloat());
}

void ReadTransform(Node* n, const TemplateValue& t) {
    if (auto p = TemplateConvert::ToVector3(t["position"])) n->SetLocalPosition(*p);
    if (auto s = TemplateConvert::ToVector3(t["scale"])) {
        Vector3 sc = *s;
        // ToVector3 reads [2, 3] with z = 0, which would flatten the node, so a two-item scale
        // gets z = 1. A plain number 2 still scales all three axes.
        if (t["scale"].IsArray() && t["scale"].Size() == 2) sc.z = 1;
        n->SetLocalScale(sc);
    }
    if (t["rotation"].IsNumber()) n->SetLocalRotation(t["rotation"].AsFloat());
}

void BuildNode(Node* n, const TemplateValue& desc, TemplateBuild& build) {
    if (desc["tag"].IsString()) n->SetTag(desc["tag"].AsString());
    // A rect takes precedence: when both are present, transform is not read. Even an empty rect
    // object adds a RectTransform.
    if (desc["rect"].IsObject())
        ReadRect(n, desc["rect"], build);
    else if (desc["transform"].IsObject())
        ReadTransform(n, desc["transform"]);
    // Components are read before the children are created, so a reader running here cannot yet
    // find nodes below n. Work that looks up paths has to be deferred through build.
    for (const auto& comp : desc["components"].Items()) {
        const std::string& type = comp["type"].AsString();
        auto& reg = Registry();
        auto it = reg.find(type);
        if (type.empty() || it == reg.end()) {
            build.Error("node \"" + build.PathOf(n) + "\": unknown component type \"" + type + "\"");
            continue;
        }
        Component* c = it->second(n, comp, build);
        // The reader may return null. Only an explicit false disables the component; a missing or
        // non-bool "enabled" leaves it as the reader made it.
        if (c && comp["enabled"].IsBool() && !comp["enabled"].AsBool()) c->SetEnabled(false);
    }
    for (const auto& child : desc["children"].Items()) {
        if (!child.IsObject()) {
            build.Error("node \"" + build.PathOf(n) + "\": a child must be an object");
            continue;
        }
        std::string name = child["name"].IsString() ? child["name"].AsString() : "Node";
        Node* c = Node::Create(name, n);
        BuildNode(c, child, build);
        // Applied after the whole subtree below c is built.
        if (child["active"].IsBool() && !child["active"].AsBool()) c->SetActive(false);
    }
}

}  // namespace

// Walks up from n and puts each name in front, ending with the instance's root: Close under Panel
// in Dialog gives "Dialog/Panel/Close". Nodes above the root are left out.
std::string TemplateBuild::PathOf(const Node* n) const {
    std::string path;
    for (const Node* p = n; p; p = p->parent()) {
        path = path.empty() ? p->name() : p->name() + "/" + path;
        if (p == _root) break;
    }
    return path;
}

void TemplateBuild::Error(const std::string& text) const {
    Log::Error("Template \"" + _tpl.name() + "\": " + text);
}

void TemplateBuild::RunDeferred() {
    // The size is read again on each pass, so work queued by a running callback runs too. Each
    // function is moved out before the call, because such an append could relocate the stored
    // ones.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        auto f = std::move(_deferred[i]);
        f();
    }
    _deferred.clear();
}

void Templates::RegisterComponent(std::string type, Reader reader) {
    Registry()[std::move(type)] = std::move(reader);
}

bool Templates::IsRegistered(std::string_view type) {
    return Registry().count(type) > 0;
}

void Templates::Reset() {
    TemplateState& s = State();
    s.readers.clear();
    s.builtins = true;
    RegisterBuiltinComponents();
}

Node* Templates::Instantiate(const Template& tpl, Node* parent) {
    const TemplateValue& desc = tpl.root();
    std::string name = desc["name"].IsString() ? desc["name"].AsString() : tpl.name();
    // Opened before the first node exists and closed on return, so it spans the build, the
    // deferred work and the root's active flag. Fields are therefore bound before anything in the
    // instance wakes.
    Engine::AwakeBatch batch(Engine::Get());
    Node* root = Node::Create(name, parent);
    TemplateBuild build(tpl, root);
    BuildNode(root, desc, build);
    // The whole tree exists by now, so a path can also lead to nodes that come later in the
    // document.
    build.RunDeferred();
    if (desc["active"].IsBool() && !desc["active"].AsBool()) root->SetActive(false);
    return root;
}

Node* Instantiate(const TemplatePtr& tpl, Node* parent) {
    // Lets the result of a failed Load be passed straight in.
    if (!tpl) return nullptr;
    return Templates::Instantiate(*tpl, parent);
}

// Does not touch the cache, so each call makes a new template.
TemplatePtr Template::Parse(std::string name, std::string_view text) {
    auto& reader = TheReader();
    if (!reader) {
        Log::Error("Template \"" + name + "\": no template reader is installed");
        return nullptr;
    }
    TemplateValue root;
    std::string error;
    if (!reader(text, root, error)) {
        Log::Error("Template \"" + name + "\": " + (error.empty() ? "malformed text" : error));
        return nullptr;
    }
    if (!root.IsObject()) {
        Log::Error("Template \"" + name + "\": the top of a template must be a node object");
        return nullptr;
    }
    return std::make_shared<const Template>(std::move(name), std::move(root));
}

TemplatePtr Template::Load(std::string_view path) {
    auto it = Cache().find(path);
    if (it != Cache().end()) return it->second;
    // The cast also gives null for a resource that is not a text asset, which is then reported as
    // not found.
    auto text = std::dynamic_pointer_cast<TextAsset>(ResourceLoader::Load(path, ResourceKind::Template));
    if (!text) {
        Log::Error("Template \"" + std::string(path) + "\": resource not found");
        return nullptr;
    }
    TemplatePtr tpl = Parse(std::string(path), text->text);
    // Only successes are cached; a path that failed is loaded, and its error logged, again on the
    // next call.
    if (tpl) Cache().emplace(std::string(path), tpl);
    return tpl;
}

void Template::SetReader(Reader reader) {
    TheReader() = std::move(reader);
}
bool Template::HasReader() {
    return bool(TheReader());
}
void Template::ClearCache() {
    Cache().clear();
}

// FieldBinder

FieldBinder::FieldBinder(const std::string& templateName, std::string typeName, Node* node,
                         Node* instanceRoot, const TemplateValue& values)
    : _template(templateName),
      _type(std::move(typeName)),
      _node(node),
      _root(instanceRoot),
      _values(values) {}

std::string FieldBinder::Demangle(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    // The demangler allocates its result with malloc, so it is released with free, which accepts
    // null after a failure.
    std::free(d);
    // Drops the eight characters of a leading namespace, so "engine::RectTransform" is shown as
    // "RectTransform".
    if (out.rfind("engine::", 0) == 0) out = out.substr(8);
    return out;
}

std::string FieldBinder::Where() const {
    std::string path;
    for (const Node* p = _node; p; p = p->parent()) {
        path = path.empty() ? p->name() : p->name() + "/" + path;
        if (p == _root) break;
    }
    return "Template \"" + _template + "\": " + _type + " on \"" + path + "\"";
}

// Marks the field as used even when it is absent, since the declaration asked for it. An explicit
// null counts as left out, so callers keep their default. The pointer leads into the template's
// tree and is not owned.
const TemplateValue* FieldBinder::Take(std::string_view field) {
    _used.emplace(field);
    if (!_values.Has(field)) return nullptr;
    const TemplateValue& v = _values[field];
    if (v.IsNull()) return nullptr;
    return &v;
}

const TemplateValue& FieldBinder::Raw(std::string_view field) {
    _used.emplace(field);
    return _values[field];
}

// The binder's errors all pass through here, which keeps the count in step with the lines it logs.
void FieldBinder::Fail(std::string_view field, const std::string& what) {
    ++_errors;
    Log::Error(Where() + ": field \"" + std::string(field) + "\": " + what);
}

void FieldBinder::WrongShape(std::string_view field, const char* expected) {
    Fail(field, std::string("expected ") + expected);
}

Node* FieldBinder::ResolvePath(std::string_view field, std::string_view path) {
    Node* base = _node;
    std::string_view p = path;
    if (!p.empty() && p[0] == '/') {
        // From any node, "/Panel/Close" becomes "Panel/Close" looked up from the instance's root,
        // and "/" alone becomes the empty path, meaning the root itself.
        base = _root;
        p.remove_prefix(1);
    }
    if (p == ".") p = {};
    Node* n = base->Find(p);
    // Quotes the path as written, with its leading slash, not the shortened one.
    if (!n) Fail(field, "no node at path \"" + std::string(path) + "\"");
    return n;
}

void FieldBinder::Value(std::string_view field, bool& out) {
    if (const TemplateValue* v = Take(field)) {
        if (v->IsBool())
            out = v->AsBool();
        else
            WrongShape(field, "true or false");
    }
}
void FieldBinder::Value(std::string_view field, int& out) {
    if (const TemplateValue* v = Take(field)) {
        if (v->IsNumber())
            out = v->AsInt();
        else
            WrongShape(field, "a number");
    }
}
void FieldBinder::Value(std::string_view field, float& out) {
    if (const TemplateValue* v = Take(field)) {
        if (v->IsNumber())
            out = v->AsFloat();
        else
            WrongShape(field, "a number");
    }
}
void FieldBinder::Value(std::string_view field, double& out) {
    if (const TemplateValue* v = Take(field)) {
        if (v->IsNumber())
            out = v->AsNumber();
        else
            WrongShape(field, "a number");
    }
}
void FieldBinder::Value(std::string_view field, std::string& out) {
    if (const TemplateValue* v = Take(field)) {
        if (v->IsString())
            out = v->AsString();
        else
            WrongShape(field, "a text");
    }
}
void FieldBinder::Value(std::string_view field, Vector2& out) {
    if (const TemplateValue* v = Take(field)) {
        if (auto p = TemplateConvert::ToVector2(*v))
            out = *p;
        else
            WrongShape(field, "[x, y]");
    }
}
void FieldBinder::Value(std::string_view field, Vector3& out) {
    if (const TemplateValue* v = Take(field)) {
        if (auto p = TemplateConvert::ToVector3(*v))
            out = *p;
        else
            WrongShape(field, "[x, y, z]");
    }
}
void FieldBinder::Value(std::string_view field, Color& out) {
    if (const TemplateValue* v = Take(field)) {
        if (auto c = TemplateConvert::ToColor(*v))
            out = *c;
        else
            WrongShape(field, "a colour");
    }
}
void FieldBinder::Value(std::string_view field, std::vector<std::string>& out) {
    const TemplateValue* v = Take(field);
    if (!v) return;
    if (!v->IsArray()) return WrongShape(field, "an array of texts");
    out.clear();
    for (const auto& i : v->Items()) out.push_back(i.AsString());
}
void FieldBinder::Value(std::string_view field, std::vector<int>& out) {
    const TemplateValue* v = Take(field);
    if (!v) return;
    if (!v->IsArray()) return WrongShape(field, "an array of numbers");
    out.clear();
    for (const auto& i : v->Items()) out.push_back(i.AsInt());
}
void FieldBinder::Value(std::string_view field, std::vector<float>& out) {
    const TemplateValue* v = Take(field);
    if (!v) return;
    if (!v->IsArray()) return WrongShape(field, "an array of numbers");
    out.clear();
    for (const auto& i : v->Items()) out.push_back(i.AsFloat());
}

void FieldBinder::Asset(std::string_view field, TemplatePtr& out) {
    const TemplateValue* v = Take(field);
    if (!v) return;
    if (!v->IsString()) return WrongShape(field, "a template path");
    TemplatePtr t = Template::Load(v->AsString());
    // Load has already logged why the template failed; this line adds which component and field
    // asked for it.
    if (!t) return Fail(field, "no template \"" + v->AsString() + "\"");
    out = t;
}

void FieldBinder::Asset(std::string_view field, SpritePtr& out) {
    const TemplateValue* v = Take(field);
    if (!v) return;
    if (!v->IsString()) return WrongShape(field, "a sprite path");
    SpritePtr s = UIAssets::LoadSprite(v->AsString());
    if (!s) return Fail(field, "no sprite \"" + v->AsString() + "\"");
    out = s;
}

// Call it after the component has declared its fields, because _used fills up as they are taken. A
// misspelt "spede" for a declared "speed" shows up here. Has does not mark a member as used, so
// one that is only tested is reported too.
void FieldBinder::ReportUnused() {
    for (const auto& [key, value] : _values.Members()) {
        if (key == "type" || key == "enabled" || _used.count(key)) continue;
        Log::Warning(Where() + ": no field \"" + key + "\"");
    }
}

}  // namespace engine
