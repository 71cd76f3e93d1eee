#include "framework/ui/UIMod.h"

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "framework/resources/LResources.h"

namespace framework {

engine::TemplatePtr UIMod<void>::GetTemplate(std::string_view path) {
    engine::ResourcePtr res = LResources::Load(path, engine::ResourceKind::Template);
    if (!res) {
        engine::Log::Error("UIMod: no template resource \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(res);
    if (!text) {
        engine::Log::Error("UIMod: resource \"" + std::string(path) + "\" is not a template");
        return nullptr;
    }
    // Keyed by the file found, so each language folder has its own template.
    const std::string key = res->file.empty() ? res->path : res->file;
    // A hit also needs the same resource object; a reloaded one is parsed again and replaces the
    // entry. A failed parse is not stored, so the next call tries again.
    auto it = _templates.find(key);
    if (it != _templates.end() && it->second.source == res) return it->second.tpl;
    engine::TemplatePtr tpl = engine::Template::Parse(std::string(path), text->text);
    if (tpl) _templates[key] = {res, tpl};
    return tpl;
}

engine::Node* UIMod<void>::Spawn(std::string_view path) {
    return UIPool::Spawn(GetTemplate(path));
}

std::vector<engine::TemplatePtr> UIMod<void>::Templates(const std::vector<std::string>& paths) {
    std::vector<engine::TemplatePtr> out;
    out.reserve(paths.size());
    // Nulls are kept so that positions match the paths: if the second of two paths fails, UIStack
    // reports template 1 as missing and shows neither.
    for (const auto& p : paths) out.push_back(GetTemplate(p));
    return out;
}

std::shared_ptr<UIGroup> UIMod<void>::Overlay(const std::vector<std::string>& paths, const UIArgs& args) {
    return UIStack::Overlay(Templates(paths), args);
}

std::shared_ptr<UIGroup> UIMod<void>::Cover(const std::vector<std::string>& paths, bool destroyBefore,
                                            const UIArgs& args) {
    return UIStack::Cover(Templates(paths), destroyBefore, args);
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::UIModBase main", &UIModBase::ResetMain);
}

}  // namespace framework
