// Our JSON token model against nlohmann::json and RapidJSON (DOM) on the same texts. Each case
// differs only in the library suffix: parse builds the whole tree and drops it, write turns a
// parsed tree into one std::string of ASCII text with \u escapes, as ours writes.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "framework/json/JToken.h"

namespace {

// A configuration-like document of about 1 MB: plane rows, sign-in rewards and a text table.
const std::string& BigDocument() {
    static const std::string doc = [] {
        std::string s = "{\"OtherVer\":\"_2\",\"StartScale\":0.85,\"PlaneData\":[";
        int i = 0;
        while (s.size() < 700000) {
            if (i) s += ',';
            s += "{\"index\":" + std::to_string(i) + ",\"price\":\"" +
                 std::to_string(1000 + i * 7919LL * 13) + "\",\"earn\":" + std::to_string(i % 97) + "." +
                 std::to_string(i % 10) + "5,\"name\":\"plane_" + std::to_string(i) +
                 "\",\"unlock\":" + (i % 3 ? "true" : "false") + ",\"level\":" + std::to_string(i % 40 + 1) +
                 ",\"tags\":[\"side\",\"top\"],\"speed\":" + std::to_string(3 + i % 5) + ".25}";
            ++i;
        }
        s += "],\"Text\":{";
        for (int k = 0; s.size() < 1000000; ++k) {
            if (k) s += ',';
            s += "\"key_" + std::to_string(k) + "\":\"\xE9\xA3\x9E\xE6\x9C\xBA " + std::to_string(k) +
                 " coins\\n\"";
        }
        s += "}}";
        return s;
    }();
    return doc;
}

// A UI template as the client loads it (about 5 KB): a node tree with rectangles, components and
// animation tracks of number keys.
const std::string& TemplateDocument() {
    static const std::string doc = [] {
        std::string s =
            R"({"name":"MergePlane","rect":{"stretch":true},"components":[)"
            R"({"type":"MergePlane","left":"Panel/Left","right":"Panel/Right","closeBtn":"Panel/Close"},)"
            R"({"type":"Animator","defaultState":"Idle","states":[{"name":"Idle"},)"
            R"({"name":"MergePlane","length":1.0,"tracks":[)";
        for (int t = 0; t < 8; ++t) {
            if (t) s += ',';
            s += R"({"path":"Panel/Part)" + std::to_string(t) + R"(","property":"position","keys":[)";
            for (int k = 0; k < 4; ++k) {
                if (k) s += ',';
                s += "[" + std::to_string(k) + ".25,-" + std::to_string(220 + t) + ",170.5,0]";
            }
            s += "]}";
        }
        s += R"(]}]}],"children":[)";
        for (int c = 0; c < 16; ++c) {
            if (c) s += ',';
            s +=
                R"({"name":"Node)" + std::to_string(c) + R"(","rect":{"x":)" + std::to_string(c * 12 - 90) +
                R"(,"y":)" + std::to_string(40 - c * 7) +
                R"(,"w":180,"h":64,"pivot":[0.5,0.5]},"components":[{"type":"Image","sprite":"UI/Common/btn_)" +
                std::to_string(c) + R"(","color":[1,1,1,0.85],"sliced":true},{"type":"Text","text":"key_)" +
                std::to_string(c) + R"(","size":28,"align":"center"}]})";
        }
        s += "]}";
        return s;
    }();
    return doc;
}

// A batch of 50 log entries as the development back-end receives it.
const std::string& BatchDocument() {
    static const std::string doc = [] {
        std::string s =
            R"({"P":{"Method":"Log.Batch","Udid":"3f2a9c1e-77b4-4c1a-9e0f-2b8d5a6c4e10","Entries":[)";
        for (int i = 0; i < 50; ++i) {
            if (i) s += ',';
            s += R"({"Time":)" + std::to_string(1700000000 + i * 17) + R"(,"Level":")" +
                 (i % 7 ? "Info" : "Warning") + R"(","Tag":"Shop","Message":"bought plane )" +
                 std::to_string(i % 40) + R"( for 1.2E+07 coins\tok","Values":{"coins":")" +
                 std::to_string(12000000LL + i * 991) + R"(","level":)" + std::to_string(i % 40 + 1) +
                 R"(,"rate":)" + std::to_string(i % 9) + R"(.5}})";
        }
        s += R"(],"Ver":"0.1.0"}})";
        return s;
    }();
    return doc;
}

// A small message with nested objects and an array; at this size the fixed cost of a call weighs
// far more than in the 1 MB cases.
const std::string kMessage =
    R"({"P":{"Method":"Report.Upload","Udid":"3f2a9c1e-77b4-4c1a-9e0f-2b8d5a6c4e10","Time":1700000000,)"
    R"("Events":[{"Id":1002,"Value":3},{"Id":1004,"Value":1}],"Lang":"en","Ver":"0.1.0"}})";

using AsciiWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>>;

std::string RapidText(const rapidjson::Document& d) {
    rapidjson::StringBuffer buffer;
    AsciiWriter writer(buffer);
    d.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void ParseOurs(benchmark::State& state, const std::string& doc) {
    for (auto _ : state) benchmark::DoNotOptimize(framework::JToken::Parse(doc));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc.size()));
}
void ParseNlohmann(benchmark::State& state, const std::string& doc) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(doc));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc.size()));
}
void ParseRapid(benchmark::State& state, const std::string& doc) {
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(doc.data(), doc.size());
        if (d.HasParseError()) state.SkipWithError("RapidJSON rejected the document");
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc.size()));
}
void WriteOurs(benchmark::State& state, const std::string& doc) {
    auto tree = framework::JToken::Parse(doc);
    for (auto _ : state) benchmark::DoNotOptimize(tree->ToString());
}
void WriteNlohmann(benchmark::State& state, const std::string& doc) {
    auto tree = nlohmann::json::parse(doc);
    for (auto _ : state) benchmark::DoNotOptimize(tree.dump(-1, ' ', true));
}
void WriteRapid(benchmark::State& state, const std::string& doc) {
    rapidjson::Document d;
    d.Parse(doc.data(), doc.size());
    for (auto _ : state) benchmark::DoNotOptimize(RapidText(d));
}

void BM_Parse1MB_Ours(benchmark::State& s) {
    ParseOurs(s, BigDocument());
}
void BM_Parse1MB_Nlohmann(benchmark::State& s) {
    ParseNlohmann(s, BigDocument());
}
void BM_Parse1MB_RapidJSON(benchmark::State& s) {
    ParseRapid(s, BigDocument());
}
void BM_Write1MB_Ours(benchmark::State& s) {
    WriteOurs(s, BigDocument());
}
void BM_Write1MB_Nlohmann(benchmark::State& s) {
    WriteNlohmann(s, BigDocument());
}
void BM_Write1MB_RapidJSON(benchmark::State& s) {
    WriteRapid(s, BigDocument());
}
void BM_ParseTemplate_Ours(benchmark::State& s) {
    ParseOurs(s, TemplateDocument());
}
void BM_ParseTemplate_Nlohmann(benchmark::State& s) {
    ParseNlohmann(s, TemplateDocument());
}
void BM_ParseTemplate_RapidJSON(benchmark::State& s) {
    ParseRapid(s, TemplateDocument());
}
void BM_WriteTemplate_Ours(benchmark::State& s) {
    WriteOurs(s, TemplateDocument());
}
void BM_WriteTemplate_Nlohmann(benchmark::State& s) {
    WriteNlohmann(s, TemplateDocument());
}
void BM_WriteTemplate_RapidJSON(benchmark::State& s) {
    WriteRapid(s, TemplateDocument());
}
void BM_ParseBatch50_Ours(benchmark::State& s) {
    ParseOurs(s, BatchDocument());
}
void BM_ParseBatch50_Nlohmann(benchmark::State& s) {
    ParseNlohmann(s, BatchDocument());
}
void BM_ParseBatch50_RapidJSON(benchmark::State& s) {
    ParseRapid(s, BatchDocument());
}
void BM_WriteBatch50_Ours(benchmark::State& s) {
    WriteOurs(s, BatchDocument());
}
void BM_WriteBatch50_Nlohmann(benchmark::State& s) {
    WriteNlohmann(s, BatchDocument());
}
void BM_WriteBatch50_RapidJSON(benchmark::State& s) {
    WriteRapid(s, BatchDocument());
}
void BM_Parse200B_Ours(benchmark::State& s) {
    ParseOurs(s, kMessage);
}
void BM_Parse200B_Nlohmann(benchmark::State& s) {
    ParseNlohmann(s, kMessage);
}
void BM_Parse200B_RapidJSON(benchmark::State& s) {
    ParseRapid(s, kMessage);
}
void BM_Write200B_Ours(benchmark::State& s) {
    WriteOurs(s, kMessage);
}
void BM_Write200B_Nlohmann(benchmark::State& s) {
    WriteNlohmann(s, kMessage);
}
void BM_Write200B_RapidJSON(benchmark::State& s) {
    WriteRapid(s, kMessage);
}

BENCHMARK(BM_Parse1MB_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse1MB_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse1MB_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write1MB_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write1MB_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write1MB_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTemplate_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTemplate_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTemplate_RapidJSON)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTemplate_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTemplate_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTemplate_RapidJSON)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseBatch50_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseBatch50_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseBatch50_RapidJSON)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBatch50_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBatch50_Nlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBatch50_RapidJSON)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse200B_Ours);
BENCHMARK(BM_Parse200B_Nlohmann);
BENCHMARK(BM_Parse200B_RapidJSON);
BENCHMARK(BM_Write200B_Ours);
BENCHMARK(BM_Write200B_Nlohmann);
BENCHMARK(BM_Write200B_RapidJSON);

// The three writers must produce the same text for every document, else the timings compare
// different work. nlohmann::json keeps members sorted and writes lower-case hex, so its text is
// compared by length and by value.
bool SameOutputs() {
    const std::pair<const char*, const std::string*> docs[] = {{"1MB", &BigDocument()},
                                                               {"Template", &TemplateDocument()},
                                                               {"Batch50", &BatchDocument()},
                                                               {"200B", &kMessage}};
    bool same = true;
    for (const auto& [name, doc] : docs) {
        const std::string ours = framework::JToken::Parse(*doc)->ToString();
        rapidjson::Document d;
        d.Parse(doc->data(), doc->size());
        const std::string rapid = RapidText(d);
        const std::string nl = nlohmann::json::parse(*doc).dump(-1, ' ', true);
        if (ours != rapid || ours.size() != nl.size() ||
            nlohmann::json::parse(ours) != nlohmann::json::parse(nl)) {
            std::fprintf(stderr, "%s: the writers disagree\n", name);
            same = false;
        }
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (!SameOutputs()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
