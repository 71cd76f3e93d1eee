#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

const std::string DATA = std::string(HM_SOURCE_DIR) + "/tests/engine/render/data/";
const std::string ASSETS = std::string(HM_SOURCE_DIR) + "/assets/";

void Write(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The frame of sprite drawn at position with scale and rotation on a 200x200 grey canvas.
std::vector<uint32_t> Draw(const TexturePtr& texture, float scale, float rotation) {
    SoftwareRenderer renderer(nullptr, 200, 200);
    DrawList list;
    list.clearColor = Color(0.5f, 0.5f, 0.5f);
    ImageCommand c;
    c.sprite = Sprite::FromTexture(texture);
    c.place.position = {100.0f, 100.0f};
    c.place.scale = {scale, scale};
    c.place.rotation = rotation;
    list.Add(c);
    renderer.Render(list);
    return renderer.Pixels();
}

TexturePtr Eager(const std::string& file) {
    return Texture::FromSurface(IMG_Load(file.c_str()), file);
}

}  // namespace

TEST(TextureLazyTest, SizeComesFromTheHeaderAndPixelsFromTheFirstDraw) {
    TextureCache::Reset();
    TexturePtr lazy = TextureCache::Load(DATA + "quadrants.svg");
    ASSERT_TRUE(lazy);
    EXPECT_EQ(lazy->Width(), 40);
    EXPECT_EQ(lazy->Height(), 40);
    EXPECT_FALSE(lazy->Decoded());
    EXPECT_EQ(TextureCache::RasterCount(), 0u);

    TexturePtr eager = Eager(DATA + "quadrants.svg");
    ASSERT_TRUE(eager);
    // Native size (the case the hangar uses for placed planes) and a rotated, magnified draw.
    for (auto [scale, rotation] : {std::pair{1.0f, 0.0f}, {2.5f, 33.0f}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale << " rotation " << rotation);
        EXPECT_EQ(Draw(lazy, scale, rotation), Draw(eager, scale, rotation));
    }
    EXPECT_TRUE(lazy->Decoded());
    EXPECT_EQ(TextureCache::RasterCount(), 1u);  // decoded once, however often drawn
    for (int y = 0; y < 40; y += 7) {
        for (int x = 0; x < 40; x += 7)
            EXPECT_EQ(lazy->PixelARGB(x, y), eager->PixelARGB(x, y)) << x << "," << y;
    }
}

TEST(TextureLazyTest, PixelAccessDecodesToo) {
    TextureCache::Reset();
    TexturePtr lazy = TextureCache::Load(DATA + "panel.svg");
    ASSERT_TRUE(lazy);
    EXPECT_FALSE(lazy->Decoded());
    // This read triggers the decode, so the Decoded check above has to stay in front of it.
    EXPECT_EQ(lazy->PixelARGB(2, 2), 0xFFFF0000u);  // the red frame
    EXPECT_TRUE(lazy->Decoded());
    EXPECT_TRUE(lazy->Opaque());
    EXPECT_EQ(TextureCache::RasterCount(), 1u);
}

TEST(TextureLazyTest, HeaderSizeMatchesTheDecodedSizeForAllArt) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ASSETS)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".svg" && ext != ".png") continue;
        std::string file = entry.path().string();
        TexturePtr lazy = Texture::FromFile(file);
        ASSERT_TRUE(lazy) << file;
        // An SVG whose header gives no usable size is decoded on loading (see HeaderForms), so
        // adding such a file to the assets fails here.
        EXPECT_FALSE(lazy->Decoded()) << file;
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr) << file;
        EXPECT_EQ(lazy->Width(), s->w) << file;
        EXPECT_EQ(lazy->Height(), s->h) << file;
        SDL_FreeSurface(s);
        ++checked;
    }
    // Guards against a loop that found next to nothing: without it an empty assets folder would
    // pass with no comparison made.
    EXPECT_GT(checked, 50);
}

TEST(TextureLazyTest, HeaderForms) {
    testsupport::TempDir dir;
    const std::string rects = R"(><rect width="10" height="10" stroke-width="3" fill="#00f"/></svg>)";
    struct Case {
        const char* name;
        std::string text;
        bool lazy;
        int width, height;
    };
    const Case cases[] = {
        {"plain", R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="7")" + rects, true, 12, 7},
        {"px units, single quotes, prolog and comment",
         "<?xml version=\"1.0\"?>\n<!-- <svgs> -->\n<svg\n  width = '12px' height='7px'" + rects, true, 12,
         7},
        {"fractional size rounds up", R"(<svg width="12.5" height="6.2")" + rects, true, 13, 7},
        {"stroke-width is not width", R"(<svg stroke-width="3" width="9" height="4")" + rects, true, 9, 4},
        {"no size: decoded now from the view box", R"(<svg viewBox="0 0 16 8")" + rects, false, 16, 8},
        {"other units: decoded now", R"(<svg width="10mm" height="5mm" viewBox="0 0 16 8")" + rects, false, 0,
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string file = dir.Str() + "/pic.svg";
        Write(file, k.text);
        TexturePtr t = Texture::FromFile(file);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Decoded(), !k.lazy);
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr);
        if (k.width > 0) {
            EXPECT_EQ(t->Width(), k.width);
            EXPECT_EQ(t->Height(), k.height);
        }
        EXPECT_EQ(t->Width(), s->w);
        EXPECT_EQ(t->Height(), s->h);
        EXPECT_EQ(t->PixelARGB(1, 1), 0xFF0000FFu);
        SDL_FreeSurface(s);
    }
}

TEST(TextureLazyTest, PngHeaderAndBrokenFiles) {
    testsupport::TempDir dir;
    // A PNG written by SDL is sized from its IHDR chunk.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    // A null rectangle fills the whole surface. The surface is ARGB8888, so the fill value is also
    // what PixelARGB must return, even at the last pixel (4, 2).
    SDL_FillRect(s, nullptr, 0xFF336699u);
    const std::string png = dir.Str() + "/pic.png";
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
    TexturePtr t = Texture::FromFile(png);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->Decoded());
    EXPECT_EQ(t->Width(), 5);
    EXPECT_EQ(t->Height(), 3);
    EXPECT_EQ(t->PixelARGB(4, 2), 0xFF336699u);

    LogCapture log;
    EXPECT_EQ(Texture::FromFile(dir.Str() + "/missing.svg"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "missing.svg"));
    // A readable header over a body that does not decode: the promised size, transparent.
    const std::string broken = dir.Str() + "/broken.png";
    std::string bytes = "\x89PNG\r\n\x1A\n";
    // The explicit length of 16 is needed because the literal contains NUL bytes, at which the
    // plain constructor would stop. It covers chunk length 13, the name IHDR, then width 8 and
    // height 4 as big-endian numbers.
    bytes += std::string("\0\0\0\x0DIHDR\0\0\0\x08\0\0\0\x04", 16) + "garbage";
    Write(broken, bytes);
    TexturePtr b = Texture::FromFile(broken);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 8);
    EXPECT_EQ(b->Height(), 4);
    // Asking for a pixel forces the decode. It fails, yet the texture stays usable and reads as 0,
    // fully transparent.
    EXPECT_EQ(b->PixelARGB(3, 3), 0u);
    EXPECT_FALSE(b->Opaque());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "broken.png"));
}

TEST(TextureScaledTest, ScaledRasterisationsAreKeptPerScale) {
    TextureCache::Reset();
    TexturePtr t = TextureCache::Load(DATA + "quadrants.svg");
    ASSERT_TRUE(t);
    TextureImage half;
    ASSERT_TRUE(t->ScaledImage(0.5f, false, half));
    EXPECT_EQ(half.width, 20);
    EXPECT_EQ(half.height, 20);
    EXPECT_FLOAT_EQ(half.scale, 0.5f);
    EXPECT_TRUE(half.opaque);
    EXPECT_EQ(half.pixels[2 * 20 + 2], 0xFFFF0000u);    // red top-left
    EXPECT_EQ(half.pixels[17 * 20 + 17], 0xFFFFFFFFu);  // white bottom-right
    EXPECT_FALSE(t->Decoded());                         // the native pixels are not needed for a scaled one
    EXPECT_EQ(TextureCache::RasterCount(), 1u);
    TextureImage again;
    ASSERT_TRUE(t->ScaledImage(0.5f, false, again));
    EXPECT_EQ(TextureCache::RasterCount(), 1u);
    TextureImage grey;
    ASSERT_TRUE(t->ScaledImage(0.5f, true, grey));
    EXPECT_EQ(grey.pixels[2 * 20 + 2], 0xFF4C4C4Cu);  // luminance of red
    EXPECT_EQ(TextureCache::RasterCount(), 1u);

    // Scales off the whole-pixel grid (40 * 0.61 = 24.4 px) are left to filtering.
    TextureImage tmp;
    EXPECT_FALSE(t->ScaledImage(0.61f, false, tmp));
    TextureImage odd;
    ASSERT_TRUE(t->ScaledImage(0.625f, false, odd));
    EXPECT_EQ(odd.width, 25);
    EXPECT_FLOAT_EQ(odd.scale, 25.0f / 40.0f);
    // Three scales are kept: a fourth drops the oldest, which is rasterised again when asked for.
    ASSERT_TRUE(t->ScaledImage(0.25f, false, tmp));
    EXPECT_EQ(TextureCache::RasterCount(), 3u);
    ASSERT_TRUE(t->ScaledImage(0.75f, false, tmp));
    EXPECT_EQ(TextureCache::RasterCount(), 4u);
    ASSERT_TRUE(t->ScaledImage(0.625f, false, tmp));  // still kept
    EXPECT_EQ(TextureCache::RasterCount(), 4u);
    ASSERT_TRUE(t->ScaledImage(0.5f, false, tmp));  // dropped by 0.75
    EXPECT_EQ(TextureCache::RasterCount(), 5u);

    // Nothing to gain at or above native size, and pictures given as pixels cannot be re-rasterised.
    EXPECT_FALSE(t->ScaledImage(1.0f, false, tmp));
    EXPECT_FALSE(t->ScaledImage(1.5f, false, tmp));
    const uint32_t px[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    EXPECT_FALSE(Texture::FromPixels(2, 2, px, "white")->ScaledImage(0.5f, false, tmp));
}

TEST(TextureScaledTest, ScaledDownSvgIsDrawnFromItsOwnRasterisation) {
    TextureCache::Reset();
    TexturePtr t = TextureCache::Load(DATA + "quadrants.svg");
    ASSERT_TRUE(t);
    // 40x40 at 0.5 with a top-left pivot on whole pixels: a 1:1 copy of the 20x20 rasterisation.
    SoftwareRenderer renderer(nullptr, 200, 200);
    DrawList list;
    ImageCommand c;
    c.sprite = Sprite::FromTexture(t);
    c.place.position = {50, 60};
    c.place.pivot = {0, 0};
    c.place.scale = {0.5f, 0.5f};
    list.Add(c);
    renderer.Render(list);
    // The draw asked for the scaled image and left the native pixels undecoded.
    EXPECT_FALSE(t->Decoded());
    TextureImage half;
    ASSERT_TRUE(t->ScaledImage(0.5f, false, half));
    // Still 1 after asking for the same scale again, so the draw and this call share one
    // rasterisation.
    EXPECT_EQ(TextureCache::RasterCount(), 1u);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(renderer.PixelARGB(50 + x, 60 + y), half.pixels[y * 20 + x]) << x << "," << y;
    }
    // The picture covers columns 50 to 69, so 49 and 70 are the first ones outside it and show the
    // untouched black canvas.
    EXPECT_EQ(renderer.PixelARGB(49, 60), 0xFF000000u);
    EXPECT_EQ(renderer.PixelARGB(70, 60), 0xFF000000u);

    // Rotated and scaled down it still shows the same picture as the native pixels filtered down.
    TexturePtr native = Texture::FromSurface(IMG_Load((DATA + "quadrants.svg").c_str()), "native");
    // Reuses the renderer, list and command from above by reference. Without Clear the previous
    // picture would be drawn into the next frame too. 40 * 0.6 is 24 px, a whole size, so t can be
    // rasterised at this scale while native has to be filtered.
    auto frame = [&](const TexturePtr& tex) {
        list.Clear();
        c.sprite = Sprite::FromTexture(tex);
        c.place.position = {100, 100};
        c.place.pivot = {0.5f, 0.5f};
        c.place.scale = {0.6f, 0.6f};
        c.place.rotation = 30;
        list.Add(c);
        renderer.Render(list);
        return renderer.Pixels();
    };
    std::vector<uint32_t> scaled = frame(t), filtered = frame(native);
    // Quadrant centres sit 6 px from the middle at this scale, turned by 30 degrees.
    for (auto [dx, dy] : {std::pair{-6, -6}, {6, -6}, {-6, 6}, {6, 6}}) {
        // Cosine and sine of 30 degrees, turning counter-clockwise on a canvas whose y grows
        // downwards. For (-6, -6) this gives about (-8.2, -2.2), so pixel (92, 98) at index 98 *
        // 200 + 92. Sampling the centres keeps clear of the edges, where the two methods may blend
        // differently.
        float rx = float(dx) * 0.866f + float(dy) * 0.5f, ry = -float(dx) * 0.5f + float(dy) * 0.866f;
        size_t at = size_t(100 + int(std::lround(ry))) * 200 + size_t(100 + int(std::lround(rx)));
        EXPECT_EQ(scaled[at], filtered[at]) << dx << "," << dy;
    }
}
