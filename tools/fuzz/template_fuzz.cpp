// libFuzzer target for templates: document text through the installed JSON template reader, then
// the whole tree built in a live engine with the built-in, UI and audio components, laid out by a
// frame and destroyed. Bad types, paths and values must be error lines, never a crash.
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/template/Template.h"
#include "engine/template/Templates.h"
#include "framework/audio/AudioComponents.h"
#include "framework/template/JsonTemplateReader.h"
#include "framework/ui/UIComponents.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {
std::unique_ptr<engine::Engine> g_engine;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    engine::Engine::ResetStatics();
    framework::JsonTemplateReader::Install();
    framework::UIComponents::Register();
    framework::AudioComponents::Register();
    g_engine = std::make_unique<engine::Engine>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::TemplatePtr tpl = engine::Template::Parse("Fuzz", fuzz::Text(data, size));
    if (!tpl) return 0;
    engine::Node* root = engine::Templates::Instantiate(*tpl);
    if (!root) fuzz::Fail();
    g_engine->Step(1.0f / 60.0f);
    engine::Object::Destroy(root);
    g_engine->Step(1.0f / 60.0f);
    return 0;
}
