#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/native/QRCode.h"
#include "client/native/QRCodeImage.h"
#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace {

using client::QRCode;

// The 7x7 finder pattern with its top-left module at (x0, y0): dark ring, light ring, dark 3x3.
bool IsFinder(const QRCode& c, int x0, int y0) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            // Modules between ring and core must be light: (1, 1) belongs to neither and has to
            // read false, while (2, 2) has to read true.
            if (c.Black(x0 + x, y0 + y) != (ring || core)) return false;
        }
    return true;
}

TEST(QRCode, SymbolsHaveStandardSizesAndFinderPatterns) {
    struct Case {
        std::string text;
    } cases[] = {{"https://a.b"},
                 {"https://example.com/ucenter/user/license.html?appId=hangar&udid=0123456789"},
                 {std::string(600, 'x')}};
    int lastWidth = 0;
    for (const auto& c : cases) {
        auto code = QRCode::Encode(c.text);
        ASSERT_TRUE(code) << c.text.size();
        EXPECT_EQ((code->width - 21) % 4, 0) << "width is 17 + 4 * version";
        EXPECT_GE(code->width, lastWidth) << "longer text, no smaller symbol";
        lastWidth = code->width;
        EXPECT_TRUE(IsFinder(*code, 0, 0));
        EXPECT_TRUE(IsFinder(*code, code->width - 7, 0));
        EXPECT_TRUE(IsFinder(*code, 0, code->width - 7));
        EXPECT_FALSE(IsFinder(*code, code->width - 7, code->width - 7)) << "no finder bottom-right";
        EXPECT_FALSE(code->Black(-1, 0));
        EXPECT_FALSE(code->Black(0, code->width));
    }
}

TEST(QRCode, TextsThatCannotBeEncodedGiveNone) {
    // The largest QR symbol holds 2953 bytes, so 4000 cannot fit at any version.
    EXPECT_FALSE(QRCode::Encode(std::string(4000, 'x')));
    // The explicit length keeps the zero byte and the b; without it the string would end after the
    // a.
    EXPECT_FALSE(QRCode::Encode(std::string("a\0b", 3)));
}

TEST(QRCode, PixelsAreScaledModulesInsideAWhiteBorder) {
    auto code = QRCode::Encode("https://a.b");
    ASSERT_TRUE(code);
    const int scale = 3, quiet = 2, side = code->PixelSide(scale, quiet);
    // The border lies on both sides, so a 21-module symbol gives (21 + 2 * 2) * 3 = 75 pixels.
    EXPECT_EQ(side, (code->width + 4) * 3);
    auto px = code->ToPixels(scale, quiet);
    ASSERT_EQ(px.size(), static_cast<size_t>(side * side));
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y * side + x)]; };
    for (int i = 0; i < side; ++i) {
        EXPECT_EQ(at(i, 0), 0xFFFFFFFFu);
        EXPECT_EQ(at(0, i), 0xFFFFFFFFu);
        EXPECT_EQ(at(side - 1, i), 0xFFFFFFFFu);
    }
    for (int my = 0; my < code->width; ++my)
        for (int mx = 0; mx < code->width; ++mx) {
            uint32_t want = code->Black(mx, my) ? 0xFF000000u : 0xFFFFFFFFu;
            // Checks two opposite corners of each scaled module: module (0, 0) covers pixels 6 to
            // 8 on both axes.
            int x = (mx + quiet) * scale, y = (my + quiet) * scale;
            ASSERT_EQ(at(x, y), want);
            ASSERT_EQ(at(x + scale - 1, y + scale - 1), want);
        }
}

TEST(QRCodeImage, PutsTheCodeOnTheImage) {
    // The inner scope destroys the engine before the second reset runs.
    engine::Engine::ResetStatics();
    {
        engine::Engine eng;
        engine::Node* n = engine::Node::Create("QR");
        auto* image = n->AddComponent<engine::Image>();
        auto* qr = n->AddComponent<client::QRCodeImage>();
        ASSERT_TRUE(qr->Show("https://example.com/p"));
        ASSERT_TRUE(image->sprite);
        auto code = QRCode::Encode("https://example.com/p");
        EXPECT_EQ(image->sprite->NativeSize().x, static_cast<float>(code->PixelSide(qr->scale, qr->quiet)));
        EXPECT_EQ(qr->text(), "https://example.com/p");
        EXPECT_FALSE(qr->Show(std::string(4000, 'x')));
        // A failed Show clears the sprite, so the code of the previous text does not stay visible.
        EXPECT_FALSE(image->sprite);
    }
    engine::Engine::ResetStatics();
}

}  // namespace
