// Renders tools/uisample/SampleDialog.json over a plain background with the software renderer
// and writes a PNG: uisample [out.png] (default /tmp/uisample.png). Exit code 0 on success.
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/template/Templates.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/template/JsonTemplateReader.h"

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "/tmp/uisample.png";
    std::ifstream in(HM_SOURCE_DIR "/tools/uisample/SampleDialog.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();

    framework::JsonTemplateReader::Install();
    engine::Engine eng;
    engine::FontLibrary fonts;
    fonts.SetLanguage("en");
    engine::Text::SetFontLibrary(&fonts);

    engine::Node* canvasNode = engine::Node::Create("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
    // A stand-in screen below the dialog: a sky band and a label.
    engine::Node* bg = engine::Node::Create("Background", canvasNode);
    bg->AddComponent<engine::RectTransform>()->Stretch();
    bg->AddComponent<engine::Image>()->color = engine::Color::FromBytes(0x8C, 0xC8, 0xF0);
    engine::Node* label = engine::Node::Create("HangarLabel", canvasNode);
    auto* lrt = label->AddComponent<engine::RectTransform>();
    lrt->SetSizeDelta({1000, 120});
    lrt->SetAnchoredPosition({0, 820});
    auto* lt = label->AddComponent<engine::Text>();
    lt->text = "Hangar 机库";
    lt->fontSize = 64;
    lt->alignment = engine::TextAnchor::MiddleCenter;
    lt->color = engine::Color::FromBytes(0x1B, 0x3A, 0x5C);

    auto tpl = engine::Template::Parse("tools/uisample/SampleDialog", text.str());
    engine::Node* dialog = engine::Instantiate(tpl, canvasNode);
    if (!dialog) return 1;

    // Press the Ok button through the pointer router to show routing reaches it.
    int clicks = 0;
    dialog->Find("Panel/Buttons/Ok")->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    engine::Canvas::UpdateAllLayouts();
    auto* okRt = dialog->Find("Panel/Buttons/Ok")->GetComponent<engine::RectTransform>();
    auto corners = okRt->CanvasCorners();
    engine::Vector2 centre =
        canvasNode->GetComponent<engine::Canvas>()->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
    eng.input().PointerDown(centre);
    eng.input().PointerUp(centre);
    eng.Step(1.0f / 60);

    engine::SoftwareRenderer renderer(&fonts);
    engine::SceneRenderer scene;
    scene.Render(renderer);
    if (!renderer.SavePng(out)) return 1;
    std::cout << "wrote " << out << " (Ok clicks: " << clicks << ")\n";
    engine::Text::SetFontLibrary(nullptr);
    return clicks == 1 ? 0 : 2;
}
