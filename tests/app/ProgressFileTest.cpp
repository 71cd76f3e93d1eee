// The progress file: every kind and awkward value survives a round trip, and anything that is not a
// whole, current progress file is refused with its reason before the store is touched.
#include "app/ProgressFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include "tests/support/TempDir.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

// The same kind and the same bits (NaN equals NaN, -0 differs from 0).
bool SameValue(const PlayerPrefs::Value& a, const PlayerPrefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

TEST(ProgressFile, EveryKindAndAwkwardValueSurvivesARoundTrip) {
    const std::vector<PlayerPrefs::Item> items = {
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"zero", 0},
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"big", std::numeric_limits<float>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"minus zero", -0.0f},
        {"whole float", 3.0f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"empty", std::string()},
        {"json inside", std::string(R"({"listPlanes":[{"level":1}],"q":"a\"b\\c"})")},
        {"controls", std::string("tab\tline\nnul\0end", 16)},
        {"chinese", std::string("金币 鑽石 kim cương")},
        {"not utf-8", std::string("\xff\xfe\x80 raw \xc3", 9)},
        {"overlong", std::string("\xc0\xaf", 2)},
        {"键 with \"quotes\"", std::string("v")},
    };
    const std::string text = app::ProgressFile::Write(items);
    std::string error;
    auto back = app::ProgressFile::Read(text, error);
    ASSERT_TRUE(back) << error << "\n" << text;
    ASSERT_EQ(back->size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].key);
        EXPECT_EQ((*back)[i].key, items[i].key);
        EXPECT_TRUE(SameValue((*back)[i].value, items[i].value)) << text;
    }
    EXPECT_NE(text.find(R"("encoding": "base64")"), std::string::npos);
    EXPECT_NE(text.find(R"("key": "tenth", "kind": "float", "value": 0.1})"), std::string::npos) << text;
    // An empty store is a valid file too.
    auto none = app::ProgressFile::Read(app::ProgressFile::Write({}), error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->empty());
}

TEST(ProgressFile, ABadOrForeignFileIsRefusedWithItsReason) {
    auto file = [](const std::string& keys,
                   const std::string& head = R"("format":"hangar-merge-progress","version":1)") {
        return "{" + head + R"(,"keys":[)" + keys + "]}";
    };
    const std::map<std::string, std::string> cases = {
        {"not JSON", "{\"format\": "},
        {"its top is not an object", "[1,2]"},
        {"no \"format\": \"hangar-merge-progress\"", R"({"keys":[]})"},
        {"not a Hangar Merge progress file", R"({"format":"other-game-save","version":1,"keys":[]})"},
        {"newer version of the game (format 2", file("", R"("format":"hangar-merge-progress","version":2)")},
        {"no valid format version", file("", R"("format":"hangar-merge-progress","version":"1")")},
        {"no valid format version ", file("", R"("format":"hangar-merge-progress","version":0)")},
        {"no \"keys\" list", R"({"format":"hangar-merge-progress","version":1,"keys":{}})"},
        {"key entry 2 is not an object", file(R"({"key":"a","kind":"int","value":1},7)")},
        {"key entry 1 has no key name", file(R"({"key":"","kind":"int","value":1})")},
        {"has no kind", file(R"({"key":"a","value":1})")},
        {"unknown kind \"bool\"", file(R"({"key":"a","kind":"bool","value":true})")},
        {"an int needs a whole number", file(R"({"key":"a","kind":"int","value":1.5})")},
        {"an int needs a whole number ", file(R"({"key":"a","kind":"int","value":"1"})")},
        {"outside the 32-bit range", file(R"({"key":"a","kind":"int","value":2147483648})")},
        {"outside the float range", file(R"({"key":"a","kind":"float","value":1e39})")},
        {"is not a float", file(R"({"key":"a","kind":"float","value":"1.5"})")},
        {"a string needs a text", file(R"({"key":"a","kind":"string","value":5})")},
        {"not Base64", file(R"({"key":"a","kind":"string","encoding":"base64","value":"@@"})")},
        {"unknown encoding", file(R"({"key":"a","kind":"string","encoding":"hex","value":"00"})")},
        {"\"a\" appears twice",
         file(R"({"key":"a","kind":"int","value":1},{"key":"a","kind":"int","value":2})")},
    };
    for (const auto& [reason, text] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(app::ProgressFile::Read(text, error));
        // Reasons that appear twice in the table carry a trailing blank to stay distinct keys.
        std::string want = reason;
        while (want.ends_with(' ')) want.pop_back();
        EXPECT_NE(error.find(want), std::string::npos) << error;
    }
    // A reason is one line even when it quotes the text or a key name with line breaks in them.
    for (const std::string& text :
         {std::string("{\n\"format\"\n:\n\n"), file(R"({"key":"a\nb","kind":"x","value":1})"),
          file("{\"key\":\"" + std::string(5000, 'k') + "\",\"kind\":\"x\"}")}) {
        std::string error;
        EXPECT_FALSE(app::ProgressFile::Read(text, error));
        EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
        EXPECT_LT(error.size(), 400u);
    }
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::string> Tree(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = ReadBytes(e.path());
    return out;
}

TEST(ProgressFile, ExportThenImportCarriesTheStoreAndABadImportChangesNoFile) {
    testsupport::TempDir tmp;
    const fs::path from = tmp.Path() / "from", to = tmp.Path() / "to", file = tmp.Path() / "progress.json";
    ASSERT_TRUE(PlayerPrefs::Open(from));
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("volume", 0.7f);
    PlayerPrefs::SetString("coins", "123456789012345678901234567");
    PlayerPrefs::Close();
    std::string message;
    ASSERT_TRUE(app::ProgressFile::Export(from, file, message)) << message;
    EXPECT_NE(message.find("exported 3 key(s)"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(tmp.Path() / "progress.json.tmp"));

    ASSERT_TRUE(PlayerPrefs::Open(to));
    PlayerPrefs::SetInt("stale", 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(app::ProgressFile::Import(to, file, message)) << message;
    EXPECT_NE(message.find("kept as backup PlayerPrefs-000001-"), std::string::npos) << message;
    ASSERT_TRUE(PlayerPrefs::Open(to));
    EXPECT_FALSE(PlayerPrefs::HasKey("stale"));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.7f);
    EXPECT_EQ(PlayerPrefs::GetString("coins"), "123456789012345678901234567");
    PlayerPrefs::Close();

    // A file that goes wrong only in its last entry, a missing file and an oversized one change nothing.
    std::string text = ReadBytes(file);
    const auto at = text.rfind("\"kind\": \"string\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "\"kind\": \"blob\"");
    testsupport::WriteFile(tmp.Path() / "bad.json", text);
    {
        std::ofstream huge(tmp.Path() / "huge.json", std::ios::binary);
        huge << ReadBytes(file);
    }
    fs::resize_file(tmp.Path() / "huge.json", app::ProgressFile::MAX_BYTES + 1);
    const auto before = Tree(to);
    const std::pair<const char*, const char*> bad[] = {
        {"bad.json", "unknown kind \"blob\""}, {"missing.json", "cannot read"}, {"huge.json", "too large"}};
    for (const auto& [name, reason] : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(app::ProgressFile::Import(to, tmp.Path() / name, message));
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        EXPECT_NE(message.find("nothing changed"), std::string::npos) << message;
        EXPECT_EQ(Tree(to), before);
    }
}

}  // namespace
