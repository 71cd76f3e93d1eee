#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/decimal/decimal.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/resources/GameConfigLoader.h"
#include "tests/support/TempDir.h"

using framework::GameConfigLoader;

namespace {

struct Row {
    std::string Name;
    int32_t Count = 0;
    int64_t Big = 0;
    uint32_t Small = 0;
    float Ratio = 0;
    double Exact = 0;
    bool On = false;
    engine::decimal Money;
    std::vector<int> Unsupported;

    static void DescribeFields(framework::ConfigFields<Row>& f) {
        f.Field("Name", &Row::Name);
        f.Field("Count", &Row::Count);
        f.Field("Big", &Row::Big);
        f.Field("Small", &Row::Small);
        f.Field("Ratio", &Row::Ratio);
        f.Field("Exact", &Row::Exact);
        f.Field("On", &Row::On);
        f.Field("Money", &Row::Money);
        f.Field("Unsupported", &Row::Unsupported);
    }
};

class GameConfigLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResourceLoader::Reset();
        engine::ResourceLoader::SetPackagedRoot(HM_SOURCE_DIR "/assets");
        engine::ResourceLoader::SetPatchDir(dir.Str());
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        engine::ResourceLoader::Reset();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir.Path() / name, std::ios::binary) << text;
    }
    std::vector<Row> Read(const std::string& path, bool* ok = nullptr) {
        std::vector<Row> rows;
        bool result = GameConfigLoader::ReadConfig<Row>(path, [&](Row& r) { rows.push_back(r); });
        if (ok) *ok = result;
        return rows;
    }

    testsupport::TempDir dir;
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_F(GameConfigLoaderTest, MapsAttributesOntoFieldsByNameInRowOrder) {
    Write("T.xml",
          "<?xml version=\"1.0\"?><Table>"
          "<Row Name=\"a b\" Count=\"-12\" Big=\"9000000000\" Small=\" 7 \" Ratio=\"0.5\" Exact=\"1e-3\" "
          "On=\"TRUE\" "
          "Money=\"12.50\"/>"
          "<!-- a comment is no row -->"
          "<Row Name=\"second\" On=\"yes\"/>"
          "</Table>");
    bool ok = false;
    std::vector<Row> rows = Read("T", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "a b");
    EXPECT_EQ(rows[0].Count, -12);
    EXPECT_EQ(rows[0].Big, 9000000000LL);
    EXPECT_EQ(rows[0].Small, 7u);
    EXPECT_FLOAT_EQ(rows[0].Ratio, 0.5f);
    EXPECT_DOUBLE_EQ(rows[0].Exact, 0.001);
    EXPECT_TRUE(rows[0].On);
    EXPECT_EQ(rows[0].Money.ToString(), "12.50");
    // Missing attributes leave zero values; a bool that is not true/false reads false.
    EXPECT_EQ(rows[1].Name, "second");
    EXPECT_EQ(rows[1].Count, 0);
    EXPECT_FALSE(rows[1].On);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GameConfigLoaderTest, BadRowsAreSkippedWithOneErrorLineEach) {
    Write("T.xml",
          "<Table>"
          "<Row Name=\"good1\" Count=\"1\"/>"
          "<Row Name=\"typo\" Cuont=\"2\"/>"
          "<Row Name=\"nan\" Count=\"12abc\"/>"
          "<Row Name=\"overflow\" Count=\"3000000000\"/>"
          "<Row Name=\"negative unsigned\" Small=\"-1\"/>"
          "<Row Name=\"empty\" Big=\"\"/>"
          "<Row Name=\"inf\" Ratio=\"inf\"/>"
          "<Row Name=\"bad money\" Money=\"1,5\"/>"
          "<Row Name=\"good2\" Count=\"+3\"/>"
          "</Table>");
    bool ok = false;
    std::vector<Row> rows = Read("T", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "good1");
    EXPECT_EQ(rows[1].Name, "good2");
    EXPECT_EQ(rows[1].Count, 3);
    ASSERT_EQ(errors.size(), 7u);
    EXPECT_NE(errors[0].find("row 2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Cuont"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("12abc"), std::string::npos) << errors[1];
}

TEST_F(GameConfigLoaderTest, UnreadableTablesReturnFalseWithOneErrorLine) {
    Write("NotXml.xml", "<Table><Row Count=\"1\"></Table>");
    Write("NoTable.xml", "<Sheet><Row Count=\"1\"/></Sheet>");
    Write("NoRows.xml", "<Table></Table>");
    struct Case {
        const char* path;
        const char* error;
    } cases[] = {{"Missing", "Failed to load config from Missing"},
                 {"NotXml", "Failed to read xml from NotXml. ("},
                 {"NoTable", "Config NoTable has no Table"},
                 {"NoRows", "Config NoRows has no Table"}};
    for (const Case& c : cases) {
        errors.clear();
        bool ok = true;
        EXPECT_TRUE(Read(c.path, &ok).empty()) << c.path;
        EXPECT_FALSE(ok) << c.path;
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
    EXPECT_EQ(GameConfigLoader::GetDocument("NotXml"), nullptr);
    ASSERT_NE(GameConfigLoader::GetDocument("NoRows"), nullptr);
}

TEST_F(GameConfigLoaderTest, SetFieldFollowsTheFieldsType) {
    int32_t i = 5;
    EXPECT_FALSE(GameConfigLoader::SetField(i, "x"));
    EXPECT_EQ(i, 0);
    bool b = true;
    EXPECT_TRUE(GameConfigLoader::SetField(b, "fAlSe"));
    EXPECT_FALSE(b);
    EXPECT_TRUE(GameConfigLoader::SetField(b, "tRuE"));
    EXPECT_TRUE(b);
    std::string s;
    EXPECT_TRUE(GameConfigLoader::SetField(s, "  kept as is "));
    EXPECT_EQ(s, "  kept as is ");
    // An unsupported type is left alone, with its error line.
    std::vector<int> v{1, 2};
    EXPECT_FALSE(GameConfigLoader::SetField(v, "3"));
    EXPECT_EQ(v.size(), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Unsupported config type ", 0), 0u);
    // ... and a row setting it is skipped.
    Write("T.xml", "<Table><Row Unsupported=\"1\"/><Row Count=\"4\"/></Table>");
    std::vector<Row> rows = Read("T");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Count, 4);
}

}  // namespace
