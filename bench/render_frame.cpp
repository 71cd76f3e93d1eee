#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/SoftwareRenderer.h"
#include "engine/text/FontLibrary.h"

using namespace engine;

namespace {

// A w x h picture: an opaque vertical gradient, or a soft-edged disc on transparency.
TexturePtr MakeTexture(int w, int h, bool disc, uint32_t rgb) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t a = 255;
            if (disc) {
                // Measured from the pixel's centre and scaled so that d is 0 in the middle and 1
                // where the disc touches the picture's sides; the corners lie beyond 1 and stay
                // transparent.
                float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                float d = std::sqrt(dx * dx + dy * dy) * 2.0f;
                // Opaque up to 0.9, then falling evenly to 0 at 1.0: d = 0.95 gives an alpha of
                // about 127.
                a = d >= 1.0f ? 0 : d > 0.9f ? uint32_t((1.0f - d) * 10.0f * 255.0f) : 255;
            }
            // Brightness rises from 128 in the first row to 255 in the last. The max keeps a
            // picture one row high from dividing by zero.
            uint32_t shade = uint32_t(128 + 127 * y / std::max(1, h - 1));
            uint32_t r = ((rgb >> 16) & 0xFF) * shade / 255, g = ((rgb >> 8) & 0xFF) * shade / 255,
                     b = (rgb & 0xFF) * shade / 255;
            // Alpha is in the top byte, then red, green and blue; the colour is not multiplied by
            // the alpha.
            px[size_t(y) * size_t(w) + size_t(x)] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return Texture::FromPixels(w, h, px.data(), "bench");
}

// A busy hangar-like frame at 1080x1920: backdrop, 12 places, 48 planes (a third rotated and flying, tinted
// half transparent), 10 nine-sliced panels and buttons, 30 texts, two fill bars.
DrawList BusyFrame(bool stretchedBackdrop) {
    DrawList list;
    list.clearColor = Color(0.1f, 0.1f, 0.15f);
    // The art's backdrops are drawn at their native 1080x1920; the stretched variant magnifies a
    // quarter-size picture four times (every pixel filtered).
    auto backdrop = stretchedBackdrop ? Sprite::FromTexture(MakeTexture(270, 480, false, 0x4080C0))
                                      : Sprite::FromTexture(MakeTexture(1080, 1920, false, 0x4080C0));
    auto plane = Sprite::FromTexture(MakeTexture(140, 140, true, 0xE0A040));
    auto place = Sprite::FromTexture(MakeTexture(160, 160, true, 0x808080));
    auto panel = std::make_shared<Sprite>(*Sprite::FromTexture(MakeTexture(60, 60, false, 0xF0E0C0)));
    panel->border = {20, 20, 20, 20};

    ImageCommand bg;
    bg.sprite = backdrop;
    bg.place.position = {540, 960};
    bg.place.size = {1080, 1920};
    list.Add(bg);
    for (int i = 0; i < 12; ++i) {
        ImageCommand c;
        c.sprite = place;
        c.place.position = {float(180 + (i % 4) * 240), float(700 + (i / 4) * 260)};
        list.Add(c);
    }
    for (int i = 0; i < 48; ++i) {
        ImageCommand c;
        c.sprite = plane;
        bool flying = i % 3 == 0;
        c.place.position = {float(120 + (i * 97) % 860), float(300 + (i * 211) % 1300)};
        c.place.rotation = flying ? float(i * 37 % 360) : 0.0f;
        c.place.scale = flying ? Vector2{0.8f, 0.8f} : Vector2{1.0f, 1.0f};
        c.paint.color = flying ? Color(1, 1, 1, 0.5f) : Color(1.0f, 0.9f, 0.8f);
        c.paint.sortingOrder = flying ? 2 : 1;
        list.Add(c);
    }
    for (int i = 0; i < 10; ++i) {
        ImageCommand c;
        c.sprite = panel;
        c.type = ImageType::Sliced;
        c.place.position = {float(140 + (i % 5) * 200), float(i < 5 ? 120 : 1780)};
        c.place.size = {180, 110};
        c.paint.sortingOrder = 3;
        list.Add(c);
    }
    for (int i = 0; i < 2; ++i) {
        ImageCommand bar;
        bar.sprite = panel;
        bar.type = ImageType::Filled;
        bar.fillMethod = i == 0 ? FillMethod::Horizontal : FillMethod::Radial360;
        bar.fillAmount = 0.62f;
        bar.place.position = {540, float(240 + i * 120)};
        bar.place.size = i == 0 ? Vector2{600, 40} : Vector2{100, 100};
        bar.paint.sortingOrder = 3;
        list.Add(bar);
    }
    const char* words[] = {"1.25M", "Lv.12", "Buy",  "Shop",     "12,345/s", "Speed x2",
                           "Auto",  "Tasks", "Spin", "Xin chào", "合并",     "Fusion"};
    for (int i = 0; i < 30; ++i) {
        TextCommand t;
        t.text = words[i % 12];
        t.style.fontSize = 28 + (i % 4) * 8;
        t.style.alignment = TextAnchor::MiddleCenter;
        t.place.position = {float(140 + (i % 5) * 200), float(120 + (i / 5) * 300)};
        t.place.size = {180, 60};
        t.paint.color = Color(1, 1, 1);
        t.paint.sortingOrder = 4;
        if (i % 3 == 0) t.outlineWidth = 2.0f;
        list.Add(t);
    }
    return list;
}

void BM_SoftwareBusyFrame(benchmark::State& state) {
    FontLibrary fonts;
    fonts.SetLanguage("en");
    SoftwareRenderer renderer(&fonts);
    DrawList list = BusyFrame(state.range(0) != 0);
    renderer.Render(list);  // warm the glyph cache, as every frame after the first
    for (auto _ : state) {
        renderer.Render(list);
        benchmark::DoNotOptimize(renderer.Pixels().data());
    }
    // The list holds 1 backdrop, 12 places, 48 planes, 10 panels, 2 bars and 30 texts: 103
    // commands.
    state.counters["commands"] = double(list.Size());
}
// Argument 0: native-size backdrop (the hangar's case); 1: a stretched backdrop.
BENCHMARK(BM_SoftwareBusyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
