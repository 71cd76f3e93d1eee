#include "framework/ui/CommonTip.h"

#include "engine/Engine.h"
#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "framework/resources/LResources.h"

namespace framework {

namespace {
engine::Ref<CommonTip> g_tip;

CommonTip* Build() {
    auto res = std::dynamic_pointer_cast<engine::TextAsset>(
        LResources::Load(CommonTip::RESOURCE, engine::ResourceKind::Template));
    if (!res) {
        engine::Log::Error(std::string("CommonTip: no template \"") + CommonTip::RESOURCE + "\"");
        return nullptr;
    }
    engine::TemplatePtr tpl = engine::Template::Parse(CommonTip::RESOURCE, res->text);
    if (!tpl) return nullptr;
    engine::Node* canvas = engine::Engine::Get().scenes().Find("Canvas");
    if (!canvas)
        engine::Log::Warning(
            "CommonTip: no \"Canvas\" object in the scene; the toast goes to the scene root");
    engine::Node* n = engine::Instantiate(tpl, canvas);
    if (!n) return nullptr;
    auto* tip = n->GetComponent<CommonTip>();
    if (!tip) tip = n->AddComponent<CommonTip>();
    if (!tip->text) tip->text = n->GetComponentInChildren<engine::Text>(true);
    if (!tip->group) tip->group = n->GetComponent<engine::CanvasGroup>();
    if (!tip->group) tip->group = n->AddComponent<engine::CanvasGroup>();
    n->SetLocalScale(1.0f);
    n->SetLocalPosition({0, 0, 0});
    return tip;
}
}  // namespace

void CommonTip::DeclareFields(engine::FieldBinder& b) {
    b.Bind("text", text);
    b.Bind("group", group);
}

CommonTip* CommonTip::Instance() {
    return (g_tip && !g_tip->IsDestroying()) ? g_tip.Get() : nullptr;
}

void CommonTip::Reset() {
    g_tip.Reset();
}

void CommonTip::Show(std::string_view message) {
    CommonTip* tip = Instance();
    if (!tip) {
        tip = Build();
        if (!tip) return;
        g_tip = tip;
    }
    tip->Play(message);
}

void CommonTip::Play(std::string_view message) {
    engine::Node* n = node();
    n->SetAsLastSibling();
    n->SetActive(true);
    if (text) text->text = std::string(message);
    if (!group) return;
    group->alpha = 0.0f;
    // The old sequence must stop before a new one starts, or its last callback would hide the new
    // message. A full run takes 0.2 + 1.2 + 0.6 = 2.0 s, so after a second Show at 1.0 s the old
    // callback would fire halfway through the new run.
    _fade.Kill();
    engine::Ref<engine::Node> self(n);
    _fade = engine::Tween::NewSequence();
    _fade.Append(engine::Tween::Fade(group.Get(), 1.0f, FADE_IN).SetEase(engine::Ease::Linear))
        .AppendInterval(HOLD)
        .Append(engine::Tween::Fade(group.Get(), 0.0f, FADE_OUT).SetEase(engine::Ease::Linear))
        .AppendCallback([self] {
            if (self) self->SetActive(false);
        });
    _fade.SetTarget(n);
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::CommonTip", &CommonTip::Reset);
}

}  // namespace framework
