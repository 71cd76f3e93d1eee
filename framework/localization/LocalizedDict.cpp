#include "framework/localization/LocalizedDict.h"

#include <memory>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "framework/json/JToken.h"
#include "framework/resources/LResources.h"

namespace framework {
namespace {

std::unique_ptr<LocalizedDict>& Instance() {
    static std::unique_ptr<LocalizedDict> instance;
    return instance;
}

}  // namespace

// After Reset the next call makes a new, empty dictionary. A reference obtained before Reset must
// not be used after it.
LocalizedDict& LocalizedDict::Ins() {
    auto& ins = Instance();
    if (!ins) ins = std::make_unique<LocalizedDict>();
    return *ins;
}

void LocalizedDict::Reset() {
    Instance().reset();
}

void LocalizedDict::Load(std::string_view dictionaryPath) {
    auto asset = LResources::Load<engine::TextAsset>(dictionaryPath);
    if (!asset) {
        engine::Log::Error("没有找到当前语言对应的资源" + std::string(dictionaryPath));
        return;
    }
    try {
        JObjectPtr table = JObject::Parse(asset->text);
        if (!table) {
            engine::Log::Error("text table is not an object: " + std::string(dictionaryPath));
            return;
        }
        for (const auto& [key, token] : *table) {
            std::string text = token->AsString();
            auto it = Dict.find(key);
            if (it != Dict.end()) {
                engine::Log::Error(engine::NumberFormat::Format("发现重复的key{0},将替换该key对应的值", key));
                it->second = std::move(text);
            } else {
                Dict.emplace(key, std::move(text));
            }
        }
    } catch (const JsonException& e) {
        engine::Log::Error("text table " + std::string(dictionaryPath) + ": " + e.what());
    }
}

void LocalizedDict::UnLoad() {
    Dict.clear();
}

std::string LocalizedDict::Localized(std::string_view key,
                                     std::initializer_list<engine::FormatArg> args) const {
    std::string result;
    auto it = Dict.find(key);
    if (it != Dict.end()) {
        result = args.size() > 0 ? engine::NumberFormat::Format(it->second, args) : it->second;
    }
    if (result.empty()) {
        engine::Log::Error("没有找到相应的本地化字符串:" + std::string(key));
        return std::string(key);
    }
    std::string out;
    out.reserve(result.size());
    for (size_t i = 0; i < result.size();) {
        if (result.compare(i, 3, "$$$") == 0) {
            out += "\r\n";
            i += 3;
        } else {
            out += result[i++];
        }
    }
    return out;
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::LocalizedDict", &LocalizedDict::Reset);
}

}  // namespace framework
