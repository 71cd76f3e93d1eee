#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = fs::path(HM_SOURCE_DIR) / "assets";

// A file that cannot be opened yields an empty string, so callers then see no atlas entries and a
// declared size of {0, 0}.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct AtlasEntry {
    std::string name;
    std::string file;
    std::vector<int> border;
};

// Entries of an atlas file in order; the generator writes one entry per line.
std::vector<AtlasEntry> ReadAtlas(const fs::path& file) {
    std::vector<AtlasEntry> out;
    static const std::regex entry(
        R"re(\{"name": "([^"]*)", "file": "([^"]*)", "pivot": \[[^\]]*\], "border": \[(\d+), (\d+), (\d+), (\d+)\]\})re");
    std::string text = ReadText(file);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator();
         ++it) {
        const auto& m = *it;
        out.push_back({m[1], m[2], {std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])}});
    }
    return out;
}

struct Loaded {
    int w = 0;
    int h = 0;
    double opaqueShare = 0;  // share of pixels with alpha above the asked threshold
};

// Decodes an image through SDL2_image (nanosvg for SVG), as the game's renderer does.
bool LoadImage(const fs::path& file, Loaded& out, int alphaThreshold = 32) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return false;
    // RGBA32 puts the bytes in memory as R, G, B, A on every platform, which is why alpha can be
    // read at x * 4 + 3 below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    long opaque = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4 because of padding.
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) opaque += row[x * 4 + 3] > alphaThreshold;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    out.opaqueShare = out.w && out.h ? double(opaque) / (double(out.w) * out.h) : 0;
    return true;
}

// The width/height attributes of an SVG's root element, in design pixels.
std::pair<int, int> DeclaredSize(const std::string& svg) {
    static const std::regex size(R"re(<svg[^>]* width="([\d.]+)" height="([\d.]+)")re");
    std::smatch m;
    // A size with units, such as width="64px", does not match either and also gives {0, 0}.
    if (!std::regex_search(svg, m, size)) return {0, 0};
    // Adding 0.5 before truncating rounds to the nearest pixel: 63.5 becomes 64, 63.4 becomes 63.
    return {int(std::stod(m[1]) + 0.5), int(std::stod(m[2]) + 0.5)};
}

// Pads the index to two digits: "plane" and 7 give "plane07", "planetop" and 40 give "planetop40".
std::string PlaneName(const std::string& prefix, int index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d", prefix.c_str(), index);
    return buf;
}

struct PlaneAtlasCase {
    const char* atlas;
    const char* prefix;
};

class PlaneAtlasTest : public ::testing::TestWithParam<PlaneAtlasCase> {};

TEST_P(PlaneAtlasTest, ListsFortyOneLevelsInOrderThatAllDecodeAtTheirDeclaredSize) {
    const auto& c = GetParam();
    auto entries = ReadAtlas(ASSETS / "Atlas" / (std::string(c.atlas) + ".atlas.json"));
    // Fatal, because the loop below indexes entries up to 40.
    ASSERT_EQ(entries.size(), 41u);
    int previousWidth = 0;
    int firstWidth = 0;
    for (int i = 0; i < 41; ++i) {
        SCOPED_TRACE(entries[i].file);
        EXPECT_EQ(entries[i].name, PlaneName(c.prefix, i));
        EXPECT_EQ(entries[i].file, "Atlas/" + std::string(c.atlas) + "/" + PlaneName(c.prefix, i) + ".svg");
        EXPECT_EQ(entries[i].border, (std::vector<int>{0, 0, 0, 0}));
        fs::path file = ASSETS / entries[i].file;
        ASSERT_TRUE(fs::exists(file));
        Loaded img;
        ASSERT_TRUE(LoadImage(file, img)) << IMG_GetError();
        auto [w, h] = DeclaredSize(ReadText(file));
        EXPECT_EQ(img.w, w);
        EXPECT_EQ(img.h, h);
        // A plane covers a good part of its box; a broken path or gradient leaves it near empty.
        EXPECT_GT(img.opaqueShare, 0.2);
        // Planes never shrink as the level rises.
        EXPECT_GE(img.w, previousWidth);
        previousWidth = img.w;
        if (i == 0) firstWidth = img.w;
    }
    // previousWidth now holds the width of the last level. With a first width of 100, a last width
    // of 121 passes and 120 does not.
    EXPECT_GT(previousWidth, firstWidth * 1.2);
}

INSTANTIATE_TEST_SUITE_P(Atlases, PlaneAtlasTest,
                         ::testing::Values(PlaneAtlasCase{"SidePlane", "plane"},
                                           PlaneAtlasCase{"UpPlane", "planetop"}),
                         [](const auto& info) { return std::string(info.param.atlas); });

TEST(ArtAssetsTest, EverySpriteUsesOnlyWhatNanosvgDrawsAndDecodesToAPicture) {
    // nanosvg ignores these, so a sprite using them would render differently from its design.
    static const std::regex unsupported(R"(<(text|filter|mask|clipPath|use|image|pattern|style)\b)");
    // nanosvg reads gradient coordinates without units as pixels; the art uses percentages.
    static const std::regex unitlessGradient(R"re(<linearGradient[^>]* x2="[\d.]+")re");
    int count = 0;
    for (const char* dir : {"Sprites", "Atlas"}) {
        for (const auto& e : fs::recursive_directory_iterator(ASSETS / dir)) {
            if (e.path().extension() != ".svg") continue;
            SCOPED_TRACE(e.path().string());
            ++count;
            std::string svg = ReadText(e.path());
            EXPECT_FALSE(std::regex_search(svg, unsupported));
            EXPECT_FALSE(std::regex_search(svg, unitlessGradient));
            auto [w, h] = DeclaredSize(svg);
            Loaded img;
            // Threshold 0 counts even the faintest pixel, so a pale, mostly transparent sprite
            // passes and only a fully transparent one fails.
            ASSERT_TRUE(LoadImage(e.path(), img, 0)) << IMG_GetError();
            EXPECT_EQ(img.w, w);
            EXPECT_EQ(img.h, h);
            EXPECT_GT(img.opaqueShare, 0.0);
        }
    }
    // Keeps the test from passing with nothing checked when the folders hold few or no sprites.
    EXPECT_GT(count, 150);
}

TEST(ArtAssetsTest, NineSliceBordersLeaveAStretchableMiddle) {
    auto entries = ReadAtlas(ASSETS / "Atlas" / "UISlices.atlas.json");
    ASSERT_FALSE(entries.empty());
    for (const auto& e : entries) {
        SCOPED_TRACE(e.file);
        auto [w, h] = DeclaredSize(ReadText(ASSETS / e.file));
        // Stops here when the size could not be read, before the borders are compared with zeros.
        ASSERT_GT(w, 0);
        // border = left, bottom, right, top
        EXPECT_LT(e.border[0] + e.border[2], w);
        // The comparison is strict, so at least one pixel row stays between the borders: 10 + 10
        // fails for a height of 20.
        EXPECT_LT(e.border[1] + e.border[3], h);
    }
}

struct SoundCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

class SoundFileTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFileTest, IsMono16BitAt22050HzWithTheExpectedLengthAndNotSilent) {
    const auto& c = GetParam();
    fs::path file = ASSETS / "Sounds" / (std::string(c.name) + ".wav");
    SDL_AudioSpec fmt{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV(file.string().c_str(), &fmt, &buf, &len), nullptr) << SDL_GetError();
    EXPECT_EQ(fmt.freq, 22050);
    EXPECT_EQ(fmt.channels, 1);
    EXPECT_EQ(fmt.format, AUDIO_S16LSB);
    const auto* samples = reinterpret_cast<const Sint16*>(buf);
    size_t n = len / 2;
    // Two bytes per mono sample: 44100 bytes are 22050 samples, or 1.0 second. The figure holds
    // only if the format checks above pass.
    double seconds = double(n) / 22050.0;
    int peak = 0;
    // Widening to int first lets -32768 become 32768, which the full-scale check below then
    // rejects.
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    SDL_FreeWAV(buf);
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    EXPECT_GT(peak, 32767 / 4);
    EXPECT_LT(peak, 32767);  // no clipped samples at full scale
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundFileTest,
                         ::testing::Values(SoundCase{"Goal", 0.05, 1.5}, SoundCase{"Merge", 0.05, 1.5},
                                           SoundCase{"Return", 0.05, 1.5}, SoundCase{"Start", 0.05, 1.5},
                                           SoundCase{"Unswap", 0.05, 1.5}, SoundCase{"Buy", 0.05, 1.5},
                                           SoundCase{"MergeNew", 0.05, 1.5}, SoundCase{"LevelUp", 0.05, 1.5},
                                           SoundCase{"Run", 0.05, 1.5}, SoundCase{"Click", 0.02, 0.3},
                                           SoundCase{"MainMusic", 8.0, 12.0},
                                           SoundCase{"SpeedX2", 8.0, 12.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
