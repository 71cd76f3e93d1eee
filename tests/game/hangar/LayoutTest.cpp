// The hangar screen on a 1080x1920 portrait phone: what it draws stays inside the safe area, parked
// planes stay clear of the track, and the button labels follow the text tables.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "HangarFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "framework/localization/LanguageEnum.h"
#include "game/hangar/SaveObject.h"

using namespace hangartest;

namespace {

// Safe area of the design frame: 40 px at the sides, 80 px at the top and bottom.
constexpr float SAFE_LEFT = 40, SAFE_RIGHT = 1040, SAFE_TOP = 80, SAFE_BOTTOM = 1840;
// The track's outer edge from the road's centre: straights 220 px out, outline stroke 86 px wide.
constexpr float ROAD_HALF_WIDTH = 220 + 43;

// A rectangle in screen pixels with y growing downwards, so top is the smaller value. The what
// member names the picture in failure messages and is also searched to pick out planes.
struct Box {
    float left, top, right, bottom;
    std::string what;
};

// The wrapped line starts of a layout that split a word: both neighbours non-blank, neither a
// character lines may break after or before (CJK), and no explicit line break between them in
// the text. Each as "before/after" (the two lines' texts).
std::vector<std::string> MidWordBreaks(const std::string& text, const engine::TextLayoutResult& r) {
    auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; };
    std::vector<bool> explicitBefore(r.glyphs.size(), false);
    size_t p = 0;
    for (size_t g = 0; g < r.glyphs.size(); ++g) {
        while (p < text.size() && (text[p] == '\r' || text[p] == '\n')) {
            explicitBefore[g] = true;
            ++p;
        }
        const std::string& cluster = r.glyphs[g].cluster;
        EXPECT_EQ(text.compare(p, cluster.size(), cluster), 0) << text;
        p += cluster.size();
    }
    auto lineText = [&](const engine::TextLine& l) {
        std::string out;
        for (size_t i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i) out += r.glyphs[i].cluster;
        return out;
    };
    std::vector<std::string> out;
    for (size_t i = 1; i < r.lines.size(); ++i) {
        size_t first = r.lines[i].firstGlyph;
        if (r.lines[i].glyphCount == 0 || first == 0 || explicitBefore[first]) continue;
        const auto& a = r.glyphs[first - 1];
        const auto& b = r.glyphs[first];
        if (blank(a.base) || blank(b.base) || engine::TextLayout::IsBreakAnywhere(a.base) ||
            engine::TextLayout::IsBreakAnywhere(b.base))
            continue;
        out.push_back(lineText(r.lines[i - 1]) + "/" + lineText(r.lines[i]));
    }
    return out;
}

// Builds a screen from a stored hangar and measures what it draws. StartWith() prepares the store,
// DrawnPictures() turns one rendered frame into boxes, and LabelOf() finds the text on a button.
class LayoutTest : public HangarFixture {
protected:
    // A new run on a stored hangar of `places` places, each holding a parked plane of `level`
    // (0: empty places).
    void StartWith(int places, int level) {
        // Resets the cached state first, then fills the store, and only then builds the screen,
        // because Start() reads what is stored.
        FreshEngine();
        game::Utils::SetNumOfPlaces(places);
        game::Utils::SetReturnedPlane();
        game::SaveObject save;
        if (level > 0)
            for (int i = 0; i < places; ++i) save.listPlanes.push_back({level, false, i});
        // Written for level 0 as well: the empty list replaces the planes that the previous case
        // stored.
        game::CPlayerPrefs::SetString(game::SaveObject::KEY, save.ToJson());
        Start();
        Advance(1.0f);
    }

    // Screen boxes of every visible picture of one frame, except full-screen backdrops.
    static std::vector<Box> DrawnPictures() {
        // The frame is rendered into a command list that is read back here, so the test measures
        // positions without a real display.
        engine::NullRenderer renderer;
        engine::SceneRenderer().Render(renderer);
        std::vector<Box> out;
        for (const auto& cmd : renderer.LastFrame().Commands()) {
            const auto* img = std::get_if<engine::ImageCommand>(&cmd);
            // Text and other commands are skipped, and so are pictures whose colour alpha times
            // paint alpha comes to zero.
            if (!img || img->paint.color.a * img->paint.alpha <= 0.0f) continue;
            const auto& p = img->place;
            engine::Vector2 size = p.size;
            // A size of zero in both directions stands for the sprite's own size.
            if (size.x == 0 && size.y == 0 && img->sprite) size = img->sprite->NativeSize();
            float w = size.x * p.scale.x, h = size.y * p.scale.y;
            if (w == 0 || h == 0) continue;
            float a = p.rotation * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
            // Starts inside out, so the first corner replaces all four edges.
            Box b{1e9f, 1e9f, -1e9f, -1e9f, img->sprite ? img->sprite->name : "solid"};
            for (float fx : {0.0f, 1.0f})
                for (float fy : {0.0f, 1.0f}) {
                    // Corners are taken relative to the pivot, rotated, and gathered into an
                    // upright box. A 100 x 40 picture with a centred pivot, turned by 90 degrees,
                    // yields a box 40 wide and 100 high. Because min and max are taken over the
                    // corners, a negative scale gives a proper box too.
                    float x = (fx - p.pivot.x) * w, y = (fy - p.pivot.y) * h;
                    // Screen y points down, so subtracting x * s makes a positive angle turn
                    // counterclockwise.
                    float sx = p.position.x + x * c + y * s, sy = p.position.y - x * s + y * c;
                    b.left = std::min(b.left, sx);
                    b.right = std::max(b.right, sx);
                    b.top = std::min(b.top, sy);
                    b.bottom = std::max(b.bottom, sy);
                }
            // Backdrops cover the whole 1080 x 1920 frame and would break the safe area by their
            // nature.
            if (b.right - b.left >= 1080 && b.bottom - b.top >= 1920) continue;
            out.push_back(b);
        }
        return out;
    }

    // Null when the path does not exist or its node has no Text; callers check this before reading
    // the label.
    engine::Text* LabelOf(const std::string& button) const {
        engine::Node* n = screen->Find("Canvas/Buttons/" + button + "/Label");
        return n ? n->GetComponent<engine::Text>() : nullptr;
    }
};

TEST_F(LayoutTest, EveryPictureStaysInsideTheSafeAreaAndParkedPlanesClearTheTrack) {
    struct Case {
        int places, level;
    } cases[] = {{4, 1}, {6, 20}, {7, 41}, {12, 0}, {12, 1}, {12, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE("places " + std::to_string(c.places) + ", level " + std::to_string(c.level));
        StartWith(c.places, c.level);
        std::vector<Box> boxes = DrawnPictures();
        ASSERT_GT(boxes.size(), 30u);
        for (const Box& b : boxes) {
            EXPECT_GE(b.left, SAFE_LEFT) << b.what;
            EXPECT_LE(b.right, SAFE_RIGHT) << b.what;
            EXPECT_GE(b.top, SAFE_TOP) << b.what;
            EXPECT_LE(b.bottom, SAFE_BOTTOM) << b.what;
        }
        float trackLeft = ToScreen(screen->Find("World/Road")->position()).x - ROAD_HALF_WIDTH;
        for (int i = 0; i < Parking()->PlaceCount(); ++i) {
            engine::Node* n = Place(i)->Content();
            if (n) {
                EXPECT_LT(ToScreen(n->position()).x, trackLeft) << i;
            }
        }
        for (const Box& b : boxes)
            if (b.what.find("Hangar/Place") != std::string::npos ||
                b.what.find("SidePlane") != std::string::npos) {
                EXPECT_LT(b.right, trackLeft) << b.what;
            }
    }
}

TEST_F(LayoutTest, ButtonLabelsComeFromTheTextTablesOrKeepTheirOwnTextWithoutOne) {
    struct ButtonLabel {
        const char* button;
        const char* key;
        const char* own;
    } labels[] = {
        {"Speed", "MainBaseDialog_Speed", "Speed"},   {"AutoMerge", "MainBaseDialog_Auto", "Auto Merge"},
        {"Spin", "MainBaseDialog_LuckySpin", "Spin"}, {"Tasks", "MainBaseDialog_Task", "Tasks"},
        {"SignIn", "MainBaseDialog_Sign", "Daily"},   {"Career", "CareerDialog_Stats", "Stats"},
        {"Shop", "MainBaseDialog_Shop", "Shop"},      {"RubyShop", "LuckySpinDialog_Diamonds", "Diamonds"}};
    {
        engine::LogCapture log;
        Start();
        for (const auto& l : labels) {
            ASSERT_NE(LabelOf(l.button), nullptr) << l.button;
            EXPECT_EQ(LabelOf(l.button)->text, l.own) << l.button;
        }
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
    for (auto lang : {framework::LanguageEnum::zh, framework::LanguageEnum::vi}) {
        SCOPED_TRACE(framework::LanguageName(lang));
        framework::LocalizedDict::Reset();
        framework::Localization::Init(lang);
        for (const char* table : {"ZunoText", "UIPrefabText", "ClientScriptText"})
            framework::LocalizedDict::Ins().Load(table);
        engine::LogCapture log;
        Restart();
        for (const auto& l : labels) {
            std::string want = framework::LocalizedDict::Ins().Dict[l.key];
            EXPECT_FALSE(want.empty()) << l.key;
            EXPECT_NE(want, l.own) << l.key;
            EXPECT_EQ(LabelOf(l.button)->text, want) << l.button;
        }
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    }
}

TEST_F(LayoutTest, NoLabelBreaksInsideAWordInAnyLanguage) {
    for (auto lang : {framework::LanguageEnum::en, framework::LanguageEnum::fr, framework::LanguageEnum::vi,
                      framework::LanguageEnum::zh, framework::LanguageEnum::zht}) {
        std::string name = framework::LanguageName(lang);
        SCOPED_TRACE(name);
        engine::Text::Fonts().SetLanguage(name);
        framework::LocalizedDict::Reset();
        framework::Localization::Init(lang);
        for (const char* table : {"ZunoText", "UIPrefabText", "ClientScriptText"})
            framework::LocalizedDict::Ins().Load(table);
        Restart();
        // The hangar screen and the new-plane dialog it opens, whose tip wraps.
        engine::Node* dialog = engine::Instantiate(engine::Template::Load("UI/MergePlane"));
        ASSERT_NE(dialog, nullptr);
        Advance(1.0f);
        auto texts = screen->GetComponentsInChildren<engine::Text>(true);
        ASSERT_GT(texts.size(), 8u);
        for (engine::Text* t : dialog->GetComponentsInChildren<engine::Text>(true)) texts.push_back(t);
        std::set<std::string> tableTexts;
        for (const auto& [key, value] : framework::LocalizedDict::Ins().Dict) tableTexts.insert(value);
        int localized = 0;
        for (engine::Text* t : texts) {
            if (t->text.empty()) continue;
            localized += int(tableTexts.count(t->text));
            engine::TextLayoutResult r = t->Layout();
            EXPECT_EQ(MidWordBreaks(t->text, r), std::vector<std::string>{})
                << t->node()->name() << " of " << t->node()->parent()->name() << " at size " << r.fontSize;
        }
        EXPECT_GT(localized, 0) << "the labels show this language's texts";
    }
    engine::Text::Fonts().SetLanguage("en");
}

}  // namespace
