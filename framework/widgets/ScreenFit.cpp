#include "framework/widgets/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace framework {

namespace {

std::string RectText(const engine::Rect& r) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
    return buf;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Half the room left over, rounded up to whole units; float noise (a screen exactly at a limit,
// where the two sizes differ only by rounding) does not round up to a bar of 1.
float BarSize(float room) {
    return std::max(0.0f, std::ceil(room * 0.5f - 1e-3f));
}

void Show(engine::RectTransform* rt, bool on) {
    if (rt) rt->node()->SetActive(on);
}

}  // namespace

void ScreenFit::DeclareFields(engine::FieldBinder& b) {
    b.Bind("Canvas", Canvas);
    b.Value("Tall", Tall);
    b.Value("Wide", Wide);
    b.Value("BottomMargin", BottomMargin);
    b.Bind("GameArea", GameArea);
    b.Bind("SafeArea", SafeArea);
    b.Bind("LeftEdge", LeftEdge);
    b.Bind("RightEdge", RightEdge);
    b.Bind("TopEdge", TopEdge);
    b.Bind("BottomEdge", BottomEdge);
}

engine::Vector2 ScreenFit::GetMainGameViewSize() {
    return engine::Canvas::ScreenSize();
}

bool ScreenFit::Check() const {
    if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return false;
    if (WideRate() > TallRate()) {
        engine::Log::Error("ScreenFit: Tall rate < Wide rate!");
        return false;
    }
    return !std::isnan(engine::Canvas::SafeArea().width);
}

void ScreenFit::OnEnable() {
    // Refit once more just after enabling (the next Update), as a zero-delay change would.
    _refitPending = true;
}

engine::Vector2 ScreenFit::OwnRectSize() const {
    auto* rt = GetComponent<engine::RectTransform>();
    return rt ? rt->size() : engine::Vector2{};
}

void ScreenFit::Update() {
    if (!fited) {
        if (Check()) {
            Resize();
            fited = true;
            _lastRect = OwnRectSize();
        }
        _refitPending = false;
        return;
    }
    engine::Vector2 rect = OwnRectSize();
    bool rectChanged = rect.x != _lastRect.x || rect.y != _lastRect.y;
    bool screenChanged = GetMainGameViewSize() != lastSize;
    if (rectChanged || screenChanged || _refitPending) {
        _lastRect = rect;
        _refitPending = false;
        if (Check()) Resize();
    }
}

void ScreenFit::Resize() {
    // Called on its own (not after Check), a fitter without its references leaves the layout.
    if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return;
    engine::Vector2 screen = GetMainGameViewSize();
    float w = screen.x, h = screen.y;
    if (screen == lastSize) return;
    lastSize = screen;
    engine::Log::Info("ScreenFit: " + Number(w) + " x " + Number(h));
    if (w <= 0.0f || h <= 0.0f) return;
    ++_fitCount;

    engine::Vector2 ref = Canvas->referenceResolution;
    Show(LeftEdge.Get(), false);
    Show(RightEdge.Get(), false);
    Show(TopEdge.Get(), false);
    Show(BottomEdge.Get(), false);

    float scale = 0.0f;
    if (h / w > ref.y / ref.x) {
        // Taller than the design: the UI is scaled to the width.
        scale = ref.x / w;
        float cw = w * scale, ch = h * scale;
        if (h / w < TallRate()) {
            GameArea->SetSize({cw, ch});
        } else {
            float gh = TallRate() * cw;
            float bar = BarSize(ch - gh);
            TopEdge->SetSizeWithCurrentAnchors(1, bar);
            BottomEdge->SetSizeWithCurrentAnchors(1, bar);
            Show(TopEdge.Get(), true);
            Show(BottomEdge.Get(), true);
            GameArea->SetSize({cw, gh});
        }
    } else {
        scale = ref.y / h;
        float cw = w * scale, ch = h * scale;
        if (h / w >= WideRate()) {
            GameArea->SetSize({cw, ch});
        } else {
            float gw = ch / WideRate();
            float bar = BarSize(cw - gw);
            LeftEdge->SetSizeWithCurrentAnchors(0, bar);
            RightEdge->SetSizeWithCurrentAnchors(0, bar);
            Show(LeftEdge.Get(), true);
            Show(RightEdge.Get(), true);
            GameArea->SetSize({gw, ch});
        }
    }

    if (!SafeArea) return;
    engine::Rect r = GetSafeAreaRect(scale, GameArea->rect());
    SafeArea->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    SafeArea->SetPivot({0.5f, 0.5f});
    SafeArea->SetAnchoredPosition(r.center());
    engine::Node* panel = SafeArea->node();
    if (r.width < ref.x || r.height < ref.y) {
        float sx = r.width / ref.x, sy = r.height / ref.y;
        if (sx < sy) {
            panel->SetLocalScale(engine::Vector3{sx, sx, 1.0f});
            SafeArea->SetSizeDelta({ref.x, r.height / sx});
        } else {
            panel->SetLocalScale(engine::Vector3{sy, sy, 1.0f});
            SafeArea->SetSizeDelta({r.width / sy, ref.y});
        }
    } else {
        panel->SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
        SafeArea->SetSizeDelta(r.size());
    }
}

engine::Rect ScreenFit::GetSafeAreaRect(float scale, const engine::Rect& gameRect) const {
    engine::Rect s = engine::Canvas::SafeArea();
    engine::Log::Info("SafeArea: " + RectText(s));
    if (!BottomMargin && s.y > 0.0f) {
        s.height += s.y;
        s.y = 0.0f;
    }
    engine::Vector2 screen = GetMainGameViewSize();
    engine::Rect c{(s.x - screen.x * 0.5f) * scale, (s.y - screen.y * 0.5f) * scale, s.width * scale,
                   s.height * scale};
    if (!c.Overlaps(gameRect)) return {};
    return engine::Rect::MinMax(std::max(c.xMin(), gameRect.xMin()), std::max(c.yMin(), gameRect.yMin()),
                                std::min(c.xMax(), gameRect.xMax()), std::min(c.yMax(), gameRect.yMax()));
}

}  // namespace framework
