#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/text/FontLibrary.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Ends with a slash because the tests append bare file names to it.
const std::string DATA = std::string(HM_SOURCE_DIR) + "/tests/engine/render/data/";

// Packed as 0xAARRGGBB, the layout that Split takes apart.
constexpr uint32_t RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, BLUE = 0xFF0000FFu, WHITE = 0xFFFFFFFFu,
                   BLACK = 0xFF000000u;

struct Rgb {
    int r, g, b;
};
Rgb Split(uint32_t p) {
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    Rgb a = Split(actual), e = Split(expected);
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
        std::abs(a.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();
    char buf[96];
    std::snprintf(buf, sizeof buf, "pixel %08X, expected %08X", actual, expected);
    return ::testing::AssertionFailure() << buf;
}

// The 40x40 test picture: red top-left, green top-right, blue bottom-left, white bottom-right.
SpritePtr Quadrants() {
    return Sprite::FromTexture(TextureCache::Load(DATA + "quadrants.svg"));
}

// GoogleTest builds a new fixture for each TEST_F, so neither the frame nor the list carries over
// from one test to the next. Inside a test both persist, which is why table-driven loops start
// with list.Clear().
class SoftwareRendererTest : public ::testing::Test {
protected:
    // The null argument is the font library, which can be left out because the fixture's tests
    // draw images only. The target is 400x400, and the full-frame scans below rely on that size.
    SoftwareRenderer renderer{nullptr, 400, 400};
    DrawList list;
    void SetUp() override { list.clearColor = Color::black(); }
    uint32_t At(int x, int y) { return renderer.PixelARGB(x, y); }
};

}  // namespace

TEST_F(SoftwareRendererTest, SpriteLandsAtItsPivotWithNativeSize) {
    auto sprite = Quadrants();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->NativeSize(), Vector2(40, 40));
    ImageCommand c;
    c.sprite = sprite;
    // With pivot (0, 0) the position is the picture's top-left corner. The other image tests that
    // leave the pivot alone get the picture centred on its position.
    c.place.position = {100, 100};
    c.place.pivot = {0.0f, 0.0f};
    c.place.scale = {2.0f, 2.0f};
    list.Add(c);
    renderer.Render(list);
    // 80x80 from (100,100): quadrants of 40 px each.
    EXPECT_TRUE(Near(At(120, 120), RED));
    EXPECT_TRUE(Near(At(160, 120), GREEN));
    EXPECT_TRUE(Near(At(120, 160), BLUE));
    EXPECT_TRUE(Near(At(160, 160), WHITE));
    // The outside samples sit just past the edges: the picture covers 100 to 180 on both axes, so
    // 99 and 181 must still show the clear colour.
    EXPECT_TRUE(Near(At(99, 120), BLACK));
    EXPECT_TRUE(Near(At(181, 120), BLACK));
    EXPECT_TRUE(Near(At(120, 181), BLACK));
}

TEST_F(SoftwareRendererTest, RotationAndFlipsMoveTheQuadrants) {
    struct Case {
        float rotation;
        bool flipX, flipY;
        uint32_t topLeft, topRight, bottomLeft;
    };
    // Counter-clockwise on screen: the top-right quadrant goes to the top-left at +90.
    const Case cases[] = {
        {0, false, false, RED, GREEN, BLUE},   {90, false, false, GREEN, WHITE, RED},
        {-90, false, false, BLUE, RED, WHITE}, {180, false, false, WHITE, BLUE, GREEN},
        {0, true, false, GREEN, RED, WHITE},   {0, false, true, BLUE, WHITE, RED},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << k.rotation << " flip " << k.flipX << k.flipY);
        list.Clear();
        ImageCommand c;
        c.sprite = Quadrants();
        c.place.position = {200, 200};
        // 40 px times 3 gives 120 px, so the picture spans 140 to 260 and each quadrant is 60 px
        // wide. The samples at 170 and 230 are quadrant centres, well away from the blended
        // borders between colours.
        c.place.scale = {3, 3};
        c.place.rotation = k.rotation;
        c.flipX = k.flipX;
        c.flipY = k.flipY;
        list.Add(c);
        renderer.Render(list);
        EXPECT_TRUE(Near(At(170, 170), k.topLeft));
        EXPECT_TRUE(Near(At(230, 170), k.topRight));
        EXPECT_TRUE(Near(At(170, 230), k.bottomLeft));
    }
}

TEST_F(SoftwareRendererTest, TintAlphaAndGreyPaint) {
    // One paint setting per row, always sampled in the red quadrant, so the expected value follows
    // from pure red, the paint and the background.
    struct Case {
        const char* name;
        Color color;
        float alpha;
        bool grey;
        uint32_t background;
        uint32_t expected;  // centre of the red quadrant
    };
    // Worked values: a tint of 0.5 gives 255 * 0.5 = 128 (0x80). Half alpha over white keeps red
    // at 255 and leaves 127 (0x7F) of the white in green and blue. The two alphas multiply, 0.5 *
    // 0.5 = 0.25, giving 64 (0x40) over black. Grey red is 0.299 * 255 = 76 (0x4C).
    const Case cases[] = {
        {"plain", Color::white(), 1.0f, false, BLACK, RED},
        {"tint halves red", Color(0.5f, 1, 1, 1), 1.0f, false, BLACK, 0xFF800000u},
        {"half alpha over white", Color::white(), 0.5f, false, WHITE, 0xFFFF7F7Fu},
        {"colour alpha times extra alpha", Color(1, 1, 1, 0.5f), 0.5f, false, BLACK, 0xFF400000u},
        {"grey red is its luminance", Color::white(), 1.0f, true, BLACK, 0xFF4C4C4Cu},
        {"invisible", Color::white(), 0.0f, false, BLUE, BLUE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        list.Clear();
        list.clearColor = Color::FromBytes(int(k.background >> 16 & 0xFF), int(k.background >> 8 & 0xFF),
                                           int(k.background & 0xFF));
        ImageCommand c;
        c.sprite = Quadrants();
        c.place.position = {100, 100};
        c.place.scale = {2, 2};
        c.paint.color = k.color;
        c.paint.alpha = k.alpha;
        c.paint.grey = k.grey;
        list.Add(c);
        renderer.Render(list);
        // The 80 px picture is centred on (100, 100) and starts at 60, so its red quadrant covers
        // 60 to 100 and has its centre at 80.
        EXPECT_TRUE(Near(At(80, 80), k.expected));
    }
}

TEST_F(SoftwareRendererTest, SortingOrderDecidesOverlapAndTiesKeepSubmissionOrder) {
    auto rect = [](Color color, int order, float x) {
        ImageCommand c;
        c.place.position = {x, 100};
        c.place.size = {100, 100};
        c.paint.color = color;
        c.paint.sortingOrder = order;
        return c;
    };
    list.Add(rect(Color::red(), 5, 100));
    ImageCommand green = rect(Color::green(), 0, 150);  // submitted later but drawn first
    green.place.position.y = 160;
    list.Add(green);
    list.Add(rect(Color::blue(), 5, 200));  // same order as red: drawn after it
    renderer.Render(list);
    EXPECT_TRUE(Near(At(120, 130), RED));   // red covers green
    EXPECT_TRUE(Near(At(170, 130), BLUE));  // blue covers green and red
    EXPECT_TRUE(Near(At(140, 100), RED));
    EXPECT_TRUE(Near(At(160, 100), BLUE));
    EXPECT_TRUE(Near(At(150, 180), GREEN));  // only green reaches below y 150
}

TEST_F(SoftwareRendererTest, SharedEdgesAreBlendedOnce) {
    // Half-transparent white pieces over black: every covered pixel must get exactly one blend, so
    // diagonals and nine-slice seams (also where they pass through pixel centres) show no line.
    std::vector<uint32_t> white(30 * 30, 0xFFFFFFFFu);
    auto panel =
        std::make_shared<Sprite>(*Sprite::FromTexture(Texture::FromPixels(30, 30, white.data(), "white")));
    panel->border = {10, 10, 10, 10};
    struct Case {
        const char* name;
        SpritePtr sprite;
        ImageType type;
        Vector2 position, size;
        float rotation;
    };
    const Case cases[] = {
        {"rotated quad", nullptr, ImageType::Simple, {200, 200}, {150, 90}, 23.0f},
        {"nine-slice on whole pixels", panel, ImageType::Sliced, {200, 200}, {101, 77}, 0.0f},
        {"nine-slice on half pixels", panel, ImageType::Sliced, {200.5f, 200.5f}, {101, 77}, 0.0f},
        {"rotated nine-slice", panel, ImageType::Sliced, {200, 200}, {120, 80}, 31.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        list.Clear();
        ImageCommand c;
        c.sprite = k.sprite;
        c.type = k.type;
        c.place.position = k.position;
        c.place.size = k.size;
        c.place.rotation = k.rotation;
        c.paint.color = Color(1, 1, 1, 0.5f);
        list.Add(c);
        renderer.Render(list);
        int covered = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                uint32_t p = At(x, y);
                if (p == BLACK) continue;
                ++covered;
                ASSERT_TRUE(Near(p, 0xFF808080u, 1)) << "at " << x << "," << y;
            }
        }
        float area = k.size.x * k.size.y;
        EXPECT_NEAR(covered, area, area * 0.02);
    }
}

TEST_F(SoftwareRendererTest, NineSliceKeepsBordersAndStretchesTheCentre) {
    // panel.svg: 30x30, a 10 px red frame around a blue centre.
    auto sprite = std::make_shared<Sprite>(*Sprite::FromTexture(TextureCache::Load(DATA + "panel.svg")));
    sprite->border = {10, 10, 10, 10};
    struct Case {
        ImageType type;
        Vector2 size;
        int x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        {ImageType::Sliced, {300, 100}, 55, 200, RED},  // left border: 10 px wide at any width
        {ImageType::Sliced, {300, 100}, 65, 200, BLUE},
        {ImageType::Sliced, {300, 100}, 345, 200, RED},
        {ImageType::Sliced, {300, 100}, 335, 200, BLUE},
        {ImageType::Sliced, {300, 100}, 200, 155, RED},  // top border
        {ImageType::Sliced, {300, 100}, 200, 165, BLUE},
        {ImageType::Simple, {300, 100}, 65, 200, RED},  // stretched: the frame is 100 px wide
        {ImageType::Sliced, {10, 100}, 200, 200, RED},  // narrower than the borders: they shrink
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << int(k.type) << " at " << k.x << "," << k.y);
        list.Clear();
        ImageCommand c;
        c.sprite = sprite;
        c.type = k.type;
        c.place.position = {200, 200};
        c.place.size = k.size;
        list.Add(c);
        renderer.Render(list);
        EXPECT_TRUE(Near(At(k.x, k.y), k.expected, 8));
    }
    // Without its centre the panel shows the background there.
    list.Clear();
    ImageCommand hollow;
    hollow.sprite = sprite;
    hollow.type = ImageType::Sliced;
    hollow.fillCenter = false;
    hollow.place.position = {200, 200};
    hollow.place.size = {300, 100};
    list.Add(hollow);
    renderer.Render(list);
    EXPECT_TRUE(Near(At(200, 200), BLACK));
    EXPECT_TRUE(Near(At(55, 200), RED, 8));
}

TEST_F(SoftwareRendererTest, FilledImagesShowTheirFillAmount) {
    // A white 200x200 solid at (100,100)-(300,300); sample points relative to its centre (200,200).
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        int x, y;
        bool filled;
    };
    // The origin's meaning depends on the method: 0 and 1 are left and right for Horizontal,
    // bottom and top for Vertical, while Radial360 uses 0 for bottom, 1 for right and 2 for top.
    // Horizontal 0.25 from the left fills x 100 to 150, so 140 is in and 160 out. Radial 0.99
    // clockwise from the top leaves 3.6 degrees empty just left of vertical: (197, 110) is about 2
    // degrees off and stays black, (180, 110) is about 12 degrees off and is filled.
    const Case cases[] = {
        {"h left 0.25 in", FillMethod::Horizontal, 0, 0.25f, true, 140, 200, true},
        {"h left 0.25 out", FillMethod::Horizontal, 0, 0.25f, true, 160, 200, false},
        {"h right 0.25 in", FillMethod::Horizontal, 1, 0.25f, true, 260, 200, true},
        {"h right 0.25 out", FillMethod::Horizontal, 1, 0.25f, true, 240, 200, false},
        {"v bottom 0.3 in", FillMethod::Vertical, 0, 0.3f, true, 200, 250, true},
        {"v bottom 0.3 out", FillMethod::Vertical, 0, 0.3f, true, 200, 230, false},
        {"v top 0.3 in", FillMethod::Vertical, 1, 0.3f, true, 200, 150, true},
        {"v top 0.3 out", FillMethod::Vertical, 1, 0.3f, true, 200, 170, false},
        {"amount above 1 is full", FillMethod::Vertical, 1, 7.0f, true, 200, 295, true},
        {"amount 0 is empty", FillMethod::Horizontal, 0, 0.0f, true, 105, 200, false},
        {"radial top cw quarter: right upper", FillMethod::Radial360, 2, 0.25f, true, 250, 150, true},
        {"radial top cw quarter: left upper", FillMethod::Radial360, 2, 0.25f, true, 150, 150, false},
        {"radial top cw quarter: right lower", FillMethod::Radial360, 2, 0.25f, true, 250, 250, false},
        {"radial top ccw quarter: left upper", FillMethod::Radial360, 2, 0.25f, false, 150, 150, true},
        {"radial top ccw quarter: right upper", FillMethod::Radial360, 2, 0.25f, false, 250, 150, false},
        {"radial bottom cw half: left", FillMethod::Radial360, 0, 0.5f, true, 150, 200, true},
        {"radial bottom cw half: right", FillMethod::Radial360, 0, 0.5f, true, 250, 200, false},
        {"radial right cw 0.125: just below right", FillMethod::Radial360, 1, 0.125f, true, 290, 220, true},
        {"radial right cw 0.125: just above right", FillMethod::Radial360, 1, 0.125f, true, 290, 180, false},
        {"radial 0.99 leaves a sliver", FillMethod::Radial360, 2, 0.99f, true, 197, 110, false},
        {"radial 0.99 covers left of top", FillMethod::Radial360, 2, 0.99f, true, 180, 110, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        list.Clear();
        ImageCommand c;
        // Filled works without a sprite too: the command then fills a plain white rectangle.
        c.type = ImageType::Filled;
        c.fillMethod = k.method;
        c.fillOrigin = k.origin;
        c.fillAmount = k.amount;
        c.fillClockwise = k.clockwise;
        c.place.position = {200, 200};
        c.place.size = {200, 200};
        list.Add(c);
        renderer.Render(list);
        EXPECT_TRUE(Near(At(k.x, k.y), k.filled ? WHITE : BLACK));
    }
}

TEST_F(SoftwareRendererTest, ClipRectangleMasksDrawing) {
    ImageCommand c;
    c.place.position = {200, 200};
    c.place.size = {200, 200};
    // The values are x, y, width and height, so x 150 to 200 and y from 150 down stay visible. The
    // height runs past the bottom of the 400 px frame. Both black samples below lie inside the
    // 200x200 image, so only the clip can hide them.
    c.paint.clip = PixelRect{150, 150, 50, 300};
    list.Add(c);
    renderer.Render(list);
    EXPECT_TRUE(Near(At(175, 200), WHITE));
    EXPECT_TRUE(Near(At(205, 200), BLACK));
    EXPECT_TRUE(Near(At(175, 140), BLACK));
}

TEST_F(SoftwareRendererTest, ScreenshotPngHoldsTheFrame) {
    ImageCommand c;
    c.sprite = Quadrants();
    c.place.position = {100, 100};
    list.Add(c);
    renderer.Render(list);
    testsupport::TempDir dir;
    std::string file = dir.Str() + "/shot.png";
    ASSERT_TRUE(renderer.SavePng(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    auto texture = Texture::FromSurface(loaded, file);
    ASSERT_EQ(texture->Width(), 400);
    ASSERT_EQ(texture->Height(), 400);
    // The first element spells out std::pair so that the element type can be deduced; the bare
    // braces after it convert to that type. The points hit each quadrant of the 40 px picture
    // centred on (100, 100), plus the background.
    for (auto [x, y] : {std::pair{90, 90}, {110, 90}, {90, 110}, {110, 110}, {5, 5}}) {
        // An exact comparison works here because PNG is lossless.
        EXPECT_EQ(texture->PixelARGB(x, y), At(x, y)) << x << "," << y;
    }
    // The capture has to exist before the failing save, or the error message would be logged
    // before anything listens. SavePng is expected to return false for a missing directory, not to
    // create it.
    LogCapture log;
    EXPECT_FALSE(renderer.SavePng(dir.Str() + "/missing/dir/shot.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "screenshot"));
}

TEST(TextureCacheTest, DecodesOnceAndReportsMissingFiles) {
    // The cache is static and other tests load the same picture through it, so it is emptied first
    // to make the decode count of 1 meaningful.
    TextureCache::Reset();
    auto a = TextureCache::Load(DATA + "quadrants.svg");
    auto b = TextureCache::Load(DATA + "quadrants.svg");
    ASSERT_TRUE(a);
    // The same path must yield the same texture object, not merely equal pixels.
    EXPECT_EQ(a, b);
    EXPECT_EQ(TextureCache::DecodeCount(), 1u);
    EXPECT_EQ(a->Width(), 40);
    EXPECT_EQ(a->PixelARGB(5, 5), RED);
    EXPECT_EQ(a->PixelARGB(35, 35), WHITE);
    LogCapture log;
    // A missing file gives a null texture and a warning that names the file, so callers have to
    // check the result.
    EXPECT_EQ(TextureCache::Load(DATA + "no-such.svg"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no-such.svg"));
    TextureCache::Reset();
    EXPECT_EQ(TextureCache::Size(), 0u);
    // A different pointer after Reset shows that the picture was decoded anew and not served from
    // the cache.
    EXPECT_NE(TextureCache::Load(DATA + "quadrants.svg"), a);
}

TEST(TextureTest, PremultipliedAndGreyVariants) {
    // Half-transparent red and opaque green. PixelARGB returns the colour as supplied, while the
    // premultiplied copy scales it by alpha: 255 * 128 / 255 = 128, so red becomes 0x80.
    const uint32_t pixels[2] = {0x80FF0000u, 0xFF00FF00u};
    auto t = Texture::FromPixels(2, 1, pixels, "two");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->PixelARGB(0, 0), 0x80FF0000u);
    EXPECT_EQ(t->Premultiplied()[0], 0x80800000u);
    EXPECT_EQ(t->Premultiplied(true)[1], 0xFF969696u);  // 0.587 * 255 = 150
    // A zero width is refused with null, even though the pixel pointer itself is valid.
    EXPECT_EQ(Texture::FromPixels(0, 1, pixels, "empty"), nullptr);
}

TEST(DrawListTest, NullRendererRecordsFramesInOrder) {
    NullRenderer null;
    DrawList a;
    ImageCommand i;
    // The image is submitted first but has the higher order. Sorted must therefore put the text,
    // at -1, in front, while the recorded frame keeps what was submitted.
    i.paint.sortingOrder = 3;
    a.Add(i);
    TextCommand t;
    t.text = "x";
    t.paint.sortingOrder = -1;
    a.Add(t);
    null.Render(a);
    DrawList b;
    // The second, empty frame becomes LastFrame without displacing the first one, which is still
    // read by index below.
    null.Render(b);
    ASSERT_EQ(null.Frames().size(), 2u);
    EXPECT_TRUE(null.LastFrame().Empty());
    auto sorted = null.Frames()[0].Sorted();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<TextCommand>(*sorted[0]));
}

TEST(TextRenderTest, TextDrawsInsideItsBoxInItsColour) {
    // Declared before the renderer, which holds a pointer to it, so that it is destroyed after the
    // renderer.
    FontLibrary fonts;
    // Without an installed font there is nothing to draw, so the test is skipped and not failed.
    if (!fonts.Available()) GTEST_SKIP() << "no font installed";
    SoftwareRenderer renderer(&fonts, 400, 200);
    struct Case {
        TextAnchor anchor;
        int minX, maxX;  // where ink must lie
    };
    // The box spans the full 400 px width, so left-aligned text must stay in the left half and
    // right-aligned text in the right half.
    const Case cases[] = {{TextAnchor::MiddleLeft, 0, 200}, {TextAnchor::MiddleRight, 200, 400}};
    for (const Case& k : cases) {
        DrawList list;
        TextCommand t;
        t.text = "Vịt";
        t.style.fontSize = 40;
        t.style.alignment = k.anchor;
        t.place.position = {0, 0};
        t.place.pivot = {0, 0};
        t.place.size = {400, 200};
        t.paint.color = Color::red();
        list.Add(t);
        renderer.Render(list);
        // The start values are reversed on purpose: the first ink pixel replaces both. If nothing
        // is drawn they stay at 400 and -1, and only the check that inkRight exceeds inkLeft
        // fails.
        int inkLeft = 400, inkRight = -1, green = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 400; ++x) {
                Rgb p = Split(renderer.PixelARGB(x, y));
                // Pixels at or below half intensity, such as faint antialiased edges, do not count
                // as ink.
                if (p.r > 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
                // Sums green and blue together over the whole frame, so one pixel that is not pure
                // red or black makes the final check fail.
                green += p.g + p.b;
            }
        }
        EXPECT_GE(inkLeft, k.minX);
        EXPECT_LE(inkRight, k.maxX);
        EXPECT_LT(inkRight - inkLeft, 200);
        EXPECT_GT(inkRight, inkLeft);
        EXPECT_EQ(green, 0);
    }
}

namespace {

// Deterministic 37x23 picture with opaque, half-transparent and empty texels (straight alpha).
std::vector<uint32_t> NoisePixels(int w, int h) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    uint32_t state = 12345;
    for (auto& p : px) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on each
        // platform and in each run.
        state = state * 1103515245u + 12345u;
        uint32_t rgb = (state >> 8) & 0xFFFFFF;
        uint32_t pick = (state >> 4) % 4;
        // One value in four gives an empty texel, one a half-transparent texel and two an opaque
        // one. Empty texels keep their random colour bits, so a sampler that interpolates colour
        // without premultiplying would let them bleed into neighbours.
        uint32_t a = pick == 0 ? 0 : pick == 1 ? 0x80 : 0xFF;
        p = (a << 24) | rgb;
    }
    return px;
}

// What one sprite pixel should be: the pixel centre mapped back into the texture, bilinear over
// premultiplied texels clamped to the edge, tinted, over an opaque background. Float throughout.
struct ReferenceSprite {
    // Held by reference, so the texture must outlive this object.
    const Texture& tex;
    DrawPlacement place;
    bool flipX = false;
    Color tint = Color::white();

    // False when the pixel centre is within margin screen pixels of the picture's edge.
    bool Expected(int px, int py, uint32_t background, float margin, Rgb& out) const {
        const float w = float(tex.Width()), h = float(tex.Height());
        const float rad = place.rotation * 3.14159265358979f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const float a = place.scale.x * cs, b = -place.scale.x * sn, c = place.scale.y * sn,
                    d = place.scale.y * cs;
        const float det = a * d - b * c;
        const float sx = float(px) + 0.5f - place.position.x, sy = float(py) + 0.5f - place.position.y;
        float lx = (d * sx - c * sy) / det + place.pivot.x * w;
        float ly = (-b * sx + a * sy) / det + place.pivot.y * h;
        if (lx * place.scale.x < margin || (w - lx) * place.scale.x < margin || ly * place.scale.y < margin ||
            (h - ly) * place.scale.y < margin)
            return false;
        if (flipX) lx = w - lx;
        const float tu = lx - 0.5f, tv = ly - 0.5f;
        const int x0 = int(std::floor(tu)), y0 = int(std::floor(tv));
        const float fx = tu - float(x0), fy = tv - float(y0);
        const uint32_t* pm = tex.Premultiplied();
        auto texel = [&](int x, int y, int shift) {
            x = std::clamp(x, 0, tex.Width() - 1);
            y = std::clamp(y, 0, tex.Height() - 1);
            return float((pm[size_t(y) * size_t(tex.Width()) + size_t(x)] >> shift) & 0xFF);
        };
        auto channel = [&](int shift) {
            float top = texel(x0, y0, shift) * (1 - fx) + texel(x0 + 1, y0, shift) * fx;
            float bottom = texel(x0, y0 + 1, shift) * (1 - fx) + texel(x0 + 1, y0 + 1, shift) * fx;
            return top * (1 - fy) + bottom * fy;
        };
        const float alpha = channel(24) / 255.0f * tint.a;
        auto blend = [&](int shift, float t) {
            float bg = float((background >> shift) & 0xFF);
            return int(std::lround(channel(shift) * t * tint.a + bg * (1.0f - alpha)));
        };
        out = {blend(16, tint.r), blend(8, tint.g), blend(0, tint.b)};
        return true;
    }
};

}  // namespace

TEST_F(SoftwareRendererTest, EverySamplingPathMatchesAReferenceSampler) {
    const int W = 37, H = 23;
    std::vector<uint32_t> px = NoisePixels(W, H);
    TexturePtr tex = Texture::FromPixels(W, H, px.data(), "noise");
    ASSERT_TRUE(tex);
    struct Case {
        const char* name;
        Vector2 position, scale;
        float rotation;
        bool flipX;
        Color tint;
    };
    const Color white = Color::white(), faded(1.0f, 0.8f, 0.6f, 0.5f);
    // The rows vary alignment, fraction, scale, rotation, mirroring and tint. With the pivot at
    // the top-left corner, rotated pictures swing around the position: the quarter turn at (100,
    // 100) covers x 100 to 123 and y 63 to 100. A new row must keep the picture inside the 400x400
    // frame, because the comparison reads only those pixels.
    const Case cases[] = {
        {"aligned copy", {100, 100}, {1, 1}, 0, false, white},
        {"aligned, tinted", {100, 100}, {1, 1}, 0, false, faded},
        {"a hair off the grid", {100.00006f, 99.99994f}, {1, 1}, 0, false, white},
        {"fraction across", {100.3f, 100}, {1, 1}, 0, false, white},
        {"fraction down", {100, 100.7f}, {1, 1}, 0, false, white},
        {"fractions both ways, tinted", {100.25f, 100.6f}, {1, 1}, 0, false, faded},
        {"scaled down", {100.2f, 100.4f}, {0.6f, 0.6f}, 0, false, white},
        {"magnified", {100, 100}, {2.3f, 1.7f}, 0, false, white},
        {"quarter turn", {100, 100}, {1, 1}, 90, false, white},
        {"half turn", {100, 100}, {1, 1}, 180, false, white},
        {"three quarters, mirrored", {100, 100}, {1, 1}, 270, true, faded},
        {"quarter turn off the grid", {100.4f, 100.3f}, {1, 1}, 90, false, white},
        {"rotated and magnified", {150, 150}, {1.3f, 1.3f}, 33, false, white},
        {"rotated and scaled down", {150, 150}, {0.7f, 0.7f}, -71, true, faded},
    };
    // Must match the clear colour set in the loop, because the reference blends over this value.
    // The three channels differ, so swapped channels would show.
    const uint32_t background = 0xFF203040u;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        list.Clear();
        list.clearColor = Color::FromBytes(0x20, 0x30, 0x40);
        ImageCommand c;
        c.sprite = Sprite::FromTexture(tex);
        c.place.position = k.position;
        c.place.pivot = {0, 0};
        c.place.scale = k.scale;
        c.place.rotation = k.rotation;
        c.flipX = k.flipX;
        c.paint.color = k.tint;
        list.Add(c);
        renderer.Render(list);
        // Uses the same placement, flip and tint as the command but not paint.alpha, so a case
        // that sets the extra alpha would need it in the reference too.
        ReferenceSprite ref{*tex, c.place, k.flipX, k.tint};
        int compared = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                Rgb e;
                // Pixels right at the rim are included: their samples clamp to the edge texels.
                if (!ref.Expected(x, y, background, 0.02f, e)) continue;
                Rgb a = Split(At(x, y));
                int diff = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)});
                ASSERT_LE(diff, 3) << "at " << x << "," << y;
                ++compared;
            }
        }
        // Guards against passing without comparing anything. The smallest picture, at scale 0.6,
        // still covers about 22 x 14 = 306 pixels.
        EXPECT_GT(compared, 200);
    }
}
