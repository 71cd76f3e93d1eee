#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/ClientConfig.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceLoader.h"
#include "tests/support/TempDir.h"

namespace {

using client::ClientConfig;
using framework::JObject;
using framework::JObjectPtr;

JObjectPtr Obj(const std::string& text) {
    return JObject::Parse(text);
}

using testsupport::WriteFile;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ClientConfigTest : public ::testing::Test {
protected:
    // Static state is cleared before as well as after, so a test does not depend on what ran
    // earlier in the process.
    void SetUp() override {
        engine::ResourceLoader::Reset();
        ClientConfig::ResetStatics();
    }
    void TearDown() override {
        engine::ResourceLoader::Reset();
        ClientConfig::ResetStatics();
    }
    ClientConfig config;
};

TEST_F(ClientConfigTest, LayeredLookupTakesThirdThenServerThenNative) {
    config.UpdateNativeConfig(Obj(R"({"k":"native","n":"only-native","z":null})"));
    config.UpdateServerConfig(Obj(R"({"k":"server","s":"only-server"})"));
    // The null for "s" does not hide the server's value: lookup skips entries that are not valid
    // and goes on to the next layer.
    config.UpdateThirdConfig(Obj(R"({"k":"third","s":null})"));
    struct Case {
        const char* key;
        const char* want;  // nullptr: not valid anywhere
    } cases[] = {
        {"k", "third"}, {"s", "only-server"}, {"n", "only-native"}, {"z", nullptr}, {"missing", nullptr},
    };
    for (const auto& c : cases) {
        auto v = config[c.key];
        ASSERT_TRUE(v) << c.key;
        if (c.want) {
            EXPECT_EQ(v->OptString("?"), c.want) << c.key;
        } else {
            EXPECT_FALSE(v->IsValid()) << c.key;
        }
    }
    EXPECT_TRUE(config["z"]->IsNull()) << "the native layer's own value comes back when nothing is valid";
    EXPECT_TRUE(config["missing"]->IsNone());
}

TEST_F(ClientConfigTest, RemovingAKeyFromTheThirdLayerUncoversTheServerValue) {
    config.UpdateServerConfig(Obj(R"({"SupportSNS":false,"k":"server"})"));
    config.UpdateThirdConfig(Obj(R"({"SupportSNS":true,"k":"third"})"));
    EXPECT_EQ(config["k"]->OptString(""), "third");
    EXPECT_TRUE(config.SupportSNS);
    // Removes straight from the layer object, without an Update; the lookup reads the layers live,
    // so the server's value shows at once.
    config.ThirdConfig->Remove("k");
    EXPECT_EQ(config["k"]->OptString(""), "server");
}

TEST_F(ClientConfigTest, UpdateReadsTypedFieldsAndAbsentKeysKeepTheirValues) {
    config.UpdateNativeConfig(Obj(R"({"TypeName":"google","SupportIAP":true,"SupportShare":false,
        "ZunoAppID":"z1","share_url":"https://s.example/a","ShareURL":"https://ignored","AdHideTime":[[1,2]]})"));
    EXPECT_EQ(config.TypeName, "google");
    EXPECT_TRUE(config.SupportIAP);
    EXPECT_FALSE(config.SupportShare);
    EXPECT_EQ(config.ZunoAppID, "z1");
    EXPECT_EQ(config.ShareURL, "https://s.example/a")
        << "\"share_url\" fills ShareURL; \"ShareURL\" is ignored";
    ASSERT_TRUE(config.AdHideTime);
    EXPECT_EQ(config.AdHideTime->Count(), 1);
    EXPECT_TRUE(config.SupportFeedback) << "initial value stays while no layer has the key";

    config.UpdateServerConfig(Obj(R"({"SupportFeedback":false})"));
    EXPECT_EQ(config.TypeName, "google") << "absent from the new layer, still found in native";
    EXPECT_FALSE(config.SupportFeedback);
}

TEST_F(ClientConfigTest, ShareURLKeyAloneDoesNotFillShareURL) {
    config.UpdateNativeConfig(Obj(R"({"ShareURL":"https://wrong"})"));
    EXPECT_EQ(config.ShareURL, "");
}

TEST_F(ClientConfigTest, AbsentUpdateChangesNothingButFiresOnChange) {
    int changes = 0;
    config.AddOnChange([&] { ++changes; });
    config.UpdateNativeConfig(Obj(R"({"SupportCDKey":true})"));
    ASSERT_EQ(changes, 1);
    config.SupportCDKey = false;  // a field set by hand shows that Update did not run
    // A null update still notifies, but it does not refresh the fields, and the layer stays an
    // empty object that can be counted.
    config.UpdateServerConfig(nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(config.SupportCDKey);
    EXPECT_EQ(config.ServerConfig->Count(), 0);
}

TEST_F(ClientConfigTest, LayerUpdatesMergeDeeplyAndOnChangeHandlersCanLeave) {
    config.UpdateServerConfig(Obj(R"({"Flyer":{"a":1,"b":2}})"));
    // The merge goes into nested objects: b changes from 2 to 3 while a, missing from the second
    // text, keeps its 1.
    config.UpdateServerConfig(Obj(R"({"Flyer":{"b":3}})"));
    EXPECT_EQ(config["Flyer"]->Get("a")->OptInt(0), 1);
    EXPECT_EQ(config["Flyer"]->Get("b")->OptInt(0), 3);

    std::vector<int> calls;
    int first = config.AddOnChange([&] { calls.push_back(1); });
    config.AddOnChange([&] { calls.push_back(2); });
    // Handlers run in the order they were added. This call gives 1, 2; after the first handler is
    // removed by its token, the next call gives only 2.
    config.UpdateThirdConfig(nullptr);
    config.RemoveOnChange(first);
    config.UpdateThirdConfig(nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(ClientConfigTest, SetReadsTheSixStartUpKeysWithAbsentDefaults) {
    config.Set(*Obj(R"({"Version":"2.3","VersionCode":23,"TVMode":true,"Log":true,"OrbalAppID":"app"})"));
    EXPECT_EQ(config.Version, "2.3");
    EXPECT_EQ(config.VersionCode, 23);
    EXPECT_TRUE(config.TVMode);
    EXPECT_TRUE(config.Log);
    EXPECT_FALSE(config.ShowFPS);
    EXPECT_EQ(config.OrbalAppID, "app");
    // Set, unlike a layer update, does not keep old values: a key that is absent goes back to its
    // empty default.
    config.Set(JObject());
    EXPECT_EQ(config.Version, "");
    EXPECT_EQ(config.VersionCode, 0);
    EXPECT_FALSE(config.TVMode);
    // Version and VersionCode are left out of the JSON form; the exact string also pins the key
    // order.
    EXPECT_EQ(config.ToJson()->ToString(), R"({"TVMode":false,"Log":false,"ShowFPS":false,"OrbalAppID":""})");
}

TEST_F(ClientConfigTest, CenterUrlsComeFromTheCentreSource) {
    config.Update();
    EXPECT_FALSE(config.CheckUpdateURL.has_value());
    ClientConfig::SetCenterUrlSource([] { return std::optional<std::string>("https://c/api/update/check"); },
                                     [] { return std::optional<std::string>("https://c/feedback?uid=1"); });
    // The sources are static and were set after the first Update, so a second one brings their
    // URLs into this object's fields.
    config.Update();
    EXPECT_EQ(config.CheckUpdateURL.value_or(""), "https://c/api/update/check");
    EXPECT_EQ(config.FeedbackURL.value_or(""), "https://c/feedback?uid=1");
}

// The packaged resource made by the build tool decodes through Load with the packaged key record.
// Versions of 1, 9 and 17 characters give cipher texts whose Base64 ends in each padding form.
TEST_F(ClientConfigTest, PackagedResourceRoundTripsThroughTheToolAndLoad) {
    for (size_t len : {1u, 9u, 17u}) {
        testsupport::TempDir dir;
        const auto root = dir.Path() / "assets";
        const std::string version(len, '7');
        WriteFile(root / "DESKey.json", R"({"key":"k3y-8byt","iv":"iv-8byte"})");
        WriteFile(dir.Path() / "src.json", "{\"Version\":\"" + version +
                                               "\",\"VersionCode\":987,\"TVMode\":true,\"ShowFPS\":true,"
                                               "\"OrbalAppID\":\"\xE6\xB5\x8B\xE8\xAF\x95\"}");
        const std::string cmd = "python3 '" HM_SOURCE_DIR "/tools/clientconfig/clientconfig.py' --key '" +
                                (root / "DESKey.json").string() + "' '" + (dir.Path() / "src.json").string() +
                                "' '" + (root / "ClientConfig.txt").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_EQ(ReadFile(root / "ClientConfig.txt").find('{'), std::string::npos)
            << "packaged text is not plain";

        engine::ResourceLoader::Reset();
        engine::ResourceLoader::SetPackagedRoot(root.string());
        auto loaded = ClientConfig::Load();
        EXPECT_EQ(loaded->Version, version);
        EXPECT_EQ(loaded->VersionCode, 987);
        EXPECT_TRUE(loaded->TVMode);
        EXPECT_FALSE(loaded->Log);
        EXPECT_TRUE(loaded->ShowFPS);
        EXPECT_EQ(loaded->OrbalAppID, "\xE6\xB5\x8B\xE8\xAF\x95");
        EXPECT_EQ(loaded->NativeConfig->Count(), 0) << "the resource is not a layer";
    }
}

TEST_F(ClientConfigTest, TheCommittedPackagedResourceMatchesItsSource) {
    auto loaded = ClientConfig::Load();
    auto source = JObject::Parse(ReadFile(HM_SOURCE_DIR "/assets-src/ClientConfig.json"));
    // The fallbacks differ from what a failed load leaves, "" and 0, so a key missing from the
    // source cannot match by accident.
    EXPECT_EQ(loaded->Version, (*source)["Version"]->OptString("?"));
    EXPECT_EQ(loaded->VersionCode, (*source)["VersionCode"]->OptInt(-1));
    EXPECT_EQ(loaded->OrbalAppID, (*source)["OrbalAppID"]->OptString("?"));
}

TEST_F(ClientConfigTest, ResourcesThatDoNotDecodeGiveAbsentStartUpValues) {
    testsupport::TempDir dir;
    const auto root = dir.Path() / "assets";
    WriteFile(root / "DESKey.json", R"({"key":"k3y-8byt","iv":"iv-8byte"})");
    engine::ResourceLoader::SetPackagedRoot(root.string());
    // "WzFd" is Base64 of "[1]" unencrypted; the others are no Base64, and a valid-looking block.
    const std::vector<std::string> packed = {"not base64 !!", "WzFd",
                                             "AAAAAAAAAAA=", "AAAAAAAAAAAAAAAAAAAAAA=="};
    for (const auto& text : packed) {
        WriteFile(root / "ClientConfig.txt", text);
        engine::ResourceLoader::ClearCache();
        engine::LogCapture log;
        auto loaded = ClientConfig::Load();
        EXPECT_EQ(loaded->Version, "") << text;
        EXPECT_EQ(loaded->VersionCode, 0) << text;
        EXPECT_EQ(loaded->TypeName, "test") << text;
        EXPECT_GT(log.Count(engine::LogLevel::Error), 0u) << text;
    }
}

TEST_F(ClientConfigTest, KeySettingOverridesThePackagedRecord) {
    auto packaged = ClientConfig::CurrentDESKey();
    EXPECT_EQ(packaged.key.size(), 8u);
    EXPECT_EQ(packaged.iv.size(), 8u);
    ClientConfig::SetDESKey(ClientConfig::DESKey{"otherkey", "otherivv"});
    EXPECT_EQ(ClientConfig::CurrentDESKey().key, "otherkey");
    auto loaded = ClientConfig::Load();
    EXPECT_EQ(loaded->Version, "") << "the packaged file does not decode with another key";
    // Clearing the setting brings the packaged record back into use.
    ClientConfig::SetDESKey(std::nullopt);
    EXPECT_EQ(ClientConfig::CurrentDESKey().key, packaged.key);
    EXPECT_NE(ClientConfig::Load()->Version, "");
}

}  // namespace
