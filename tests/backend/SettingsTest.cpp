// The operator's settings file and the command line: what is taken and what is refused with a reason.
#include <gtest/gtest.h>

#include "backend/CommandLine.h"
#include "backend/Settings.h"

namespace backendtest {
namespace {

using backend::CommandLine;
using backend::Settings;

TEST(SettingsTest, ReadsEveryMemberAndDefaultsTheMissingOnes) {
    std::string error;
    auto all = Settings::Parse(
        R"({"hbTime": 90, "config": {"A": [1]}, "redPoint": true, "passwordIterations": 1000, "tokenSeconds": 30,
            "faults": {"*": {"kind": "delay", "delayMs": 5}}})",
        error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->hbTime, 90);
    EXPECT_EQ(all->passwordIterations, 1000);
    EXPECT_EQ(all->tokenSeconds, 30);
    EXPECT_EQ(all->config->ToString(), R"({"A":[1]})");
    EXPECT_TRUE(all->redPoint);
    ASSERT_EQ(all->faults.count("*"), 1u);
    EXPECT_EQ(all->faults.at("*").delayMs, 5);

    auto none = Settings::Parse("{}", error);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->hbTime, 60);
    EXPECT_EQ(none->config->ToString(), "{}");
    EXPECT_FALSE(none->redPoint);
    EXPECT_EQ(none->passwordIterations, 100000);
    EXPECT_EQ(none->tokenSeconds, 7 * 86400);
    auto defaults = Settings::Parse(Settings::DefaultText(), error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->hbTime, 60);
}

TEST(SettingsTest, RefusesMalformedMembersWithTheirName) {
    std::string manyFaults = "{\"faults\":{";
    for (size_t i = 0; i <= backend::FaultTable::kMaxPaths; ++i)
        manyFaults += (i ? "," : "") + std::string("\"/p") + std::to_string(i) + "\":{\"kind\":\"reset\"}";
    manyFaults += "}}";
    struct Case {
        std::string text, reason;
    };
    const Case cases[] = {
        {"", "not JSON"},
        {"[1]", "the top is not an object"},
        {R"({"hbTime": -1})", "\"hbTime\""},
        {R"({"hbTime": "60"})", "\"hbTime\""},
        {R"({"hbTime": 86401})", "\"hbTime\""},
        {R"({"config": []})", "\"config\" is an object"},
        {R"({"redPoint": 1})", "\"redPoint\""},
        {R"({"passwordIterations": 0})", "\"passwordIterations\""},
        {R"({"passwordIterations": 10000001})", "\"passwordIterations\""},
        {R"({"passwordIterations": "1000"})", "\"passwordIterations\""},
        {R"({"tokenSeconds": 0})", "\"tokenSeconds\""},
        {R"({"tokenSeconds": 1.5})", "\"tokenSeconds\""},
        {R"({"faults": []})", "\"faults\" is an object"},
        {R"({"faults": {"/x": {"kind": "boom"}}})", "faults \"/x\""},
        {manyFaults, "more than 256 paths"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Settings::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 40) << " -> " << error;
    }
}

TEST(CommandLineTest, OptionsAndTheirRefusals) {
    auto ok = CommandLine::Parse({"--port", "0", "--host", "0.0.0.0", "--data-dir", "/tmp/x", "--settings",
                                  "/tmp/s.json", "--fault", "/api/report/upload=delay:20", "--fault",
                                  "*=error:down", "--control", "--threads", "4", "--quiet"});
    ASSERT_EQ(ok.action, CommandLine::Action::Run) << ok.error;
    EXPECT_EQ(ok.options.port, 0);
    EXPECT_EQ(ok.options.host, "0.0.0.0");
    EXPECT_EQ(ok.options.dataDir, "/tmp/x");
    EXPECT_EQ(ok.options.settingsFile, "/tmp/s.json");
    ASSERT_EQ(ok.options.faults.size(), 2u);
    EXPECT_EQ(ok.options.faults[0].first, "/api/report/upload");
    EXPECT_EQ(ok.options.faults[0].second.delayMs, 20);
    EXPECT_EQ(ok.options.faults[1].second.text, "down");
    EXPECT_TRUE(ok.options.control);
    EXPECT_EQ(ok.options.threads, 4);
    EXPECT_TRUE(ok.quiet);
    EXPECT_FALSE(CommandLine::Parse({}).options.dataDir.empty());

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--port", "-1"},
                                                {"--port", "8080x"},
                                                {"--threads", "0"},
                                                {"--data-dir"},
                                                {"--fault", "=reset"},
                                                {"--fault", "/x"},
                                                {"--host", ""},
                                                {"extra"}}) {
        auto command = CommandLine::Parse(bad);
        EXPECT_EQ(command.action, CommandLine::Action::Fail) << bad[0];
        EXPECT_FALSE(command.error.empty()) << bad[0];
    }
}

}  // namespace
}  // namespace backendtest
