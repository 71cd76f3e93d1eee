// libFuzzer target for XML configuration tables: a patched "FuzzTable" read by
// GameConfigLoader::ReadConfig into a record with a field of every converted type, and the same
// text read as the daily task table. Aborts when a read hands over more records than the table
// has elements, or when a task row handed over is not kept under its type.
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "engine/decimal/decimal.h"
#include "engine/resources/ResourceLoader.h"
#include "framework/resources/GameConfigLoader.h"
#include "game/rewards/TaskInfo.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

struct EveryType {
    std::string Text;
    int32_t I32 = 0;
    int64_t I64 = 0;
    uint32_t U32 = 0;
    uint64_t U64 = 0;
    float F = 0;
    double D = 0;
    bool B = false;
    engine::decimal M;
    static void DescribeFields(framework::ConfigFields<EveryType>& f) {
        f.Field("Text", &EveryType::Text);
        f.Field("I32", &EveryType::I32);
        f.Field("I64", &EveryType::I64);
        f.Field("U32", &EveryType::U32);
        f.Field("U64", &EveryType::U64);
        f.Field("F", &EveryType::F);
        f.Field("D", &EveryType::D);
        f.Field("B", &EveryType::B);
        f.Field("M", &EveryType::M);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = fuzz::ScratchDir();
    fuzz::WriteFile(dir / "FuzzTable.xml", fuzz::Text(data, size));
    engine::ResourceLoader::Reset();
    engine::ResourceLoader::SetPatchDir(dir.string());
    size_t elements = 0;
    if (auto doc = framework::GameConfigLoader::GetDocument("FuzzTable"))
        for (pugi::xml_node n : doc->child("Table").children())
            if (n.type() == pugi::node_element) ++elements;
    size_t rows = 0;
    framework::GameConfigLoader::ReadConfig<EveryType>("FuzzTable", [&](EveryType& r) {
        ++rows;
        (void)r.M.ToString();
    });
    if (rows > elements) fuzz::Fail();
    std::map<int32_t, game::TaskInfo> tasks = game::TaskInfo::LoadTable("FuzzTable");
    if (tasks.size() > elements) fuzz::Fail();
    for (const auto& [type, info] : tasks) {
        if (info.Type != type) fuzz::Fail();
        (void)info.ProgressRatio();
    }
    engine::ResourceLoader::Reset();
    return 0;
}
