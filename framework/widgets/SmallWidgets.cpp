#include "framework/widgets/SmallWidgets.h"

#include "engine/core/Node.h"
#include "engine/input/Camera.h"
#include "engine/platform/Battery.h"
#include "engine/text/Utf16.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace framework {

void MainCamera::DeclareFields(engine::FieldBinder& b) {
    b.Bind("bg", bg);
}

int MainCamera::TallMultiple(engine::Vector2 screen) {
    int w = int(screen.x), h = int(screen.y);
    return w == 0 ? 0 : h / w;
}

void MainCamera::Awake() {
    if (TallMultiple(engine::Canvas::ScreenSize()) < 2) return;
    if (auto* cam = GetComponent<engine::Camera>()) cam->orthographicSize = 7.0f;
    if (bg) {
        engine::Vector3 s = bg->localScale();
        bg->SetLocalScale(engine::Vector3{s.x + 0.1f, s.y + 0.1f, s.z});
    }
}

void TextWithIcon::DeclareFields(engine::FieldBinder& b) {
    b.Bind("icon", icon);
    b.Bind("text", text);
}

void TextWithIcon::FixedUpdate() {
    if (!text || !icon) return;
    // Characters as the text's UTF-16 length counts them.
    int length = int(engine::Utf16::FromUtf8(text->text).size());
    if (length == _lastLength) return;
    _lastLength = length;
    float a = float(length) * float(text->fontSize) * 0.5f + 10.0f;
    text->node()->SetLocalPosition({a / 3.0f, 0.0f, 0.0f});
    icon->SetLocalPosition({-a / 1.5f, 0.0f, 0.0f});
}

void BatteryIcon::DeclareFields(engine::FieldBinder& b) {
    b.Bind("slider", slider);
}

void BatteryIcon::OnEnable() {
    StartRoutine(Watch());
}

engine::Routine BatteryIcon::Watch() {
    for (;;) {
        if (slider) slider->fillAmount = engine::Battery::Level();
        co_await engine::WaitForSeconds(PERIOD);
    }
}

void LoadingItem::DeclareFields(engine::FieldBinder& b) {
    b.Bind("Text", Text);
}

void LoadingItem::SetText(const std::optional<std::string>& text) {
    if (!text) {
        node()->SetActive(false);
        return;
    }
    node()->SetActive(true);
    if (Text) Text->text = *text;
}

void MainBGManager::DeclareFields(engine::FieldBinder& b) {
    b.Bind("flower", flower);
    b.Bind("word", word);
    b.Bind("hide", hide);
}

void MainBGManager::onMainBoardCover() {
    for (auto* img : {flower.Get(), word.Get()})
        if (img) img->color = engine::Color{1, 1, 1, 0.58f};
    for (auto& n : hide)
        if (n) n->SetActive(false);
}

void MainBGManager::onMainBoardResume() {
    for (auto* img : {flower.Get(), word.Get()})
        if (img) img->color = engine::Color::white();
    for (auto& n : hide)
        if (n) n->SetActive(true);
}

}  // namespace framework
