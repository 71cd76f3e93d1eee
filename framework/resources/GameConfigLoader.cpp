#include "framework/resources/GameConfigLoader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceLoader.h"

namespace framework {

namespace {

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The whole (trimmed) text as a number of type N; a leading '+' is allowed, and for unsigned
// types a '-' never is.
template <class N>
bool ParseNumber(N& field, std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    N value{};
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, value);
    if (t.empty() || ec != std::errc() || ptr != end) {
        field = N{};
        return false;
    }
    if constexpr (std::is_floating_point_v<N>) {
        if (!std::isfinite(value)) {
            field = N{};
            return false;
        }
    }
    field = value;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

bool GameConfigLoader::SetField(std::string& field, std::string_view text) {
    field.assign(text);
    return true;
}
bool GameConfigLoader::SetField(int32_t& field, std::string_view text) {
    return ParseNumber(field, text);
}
bool GameConfigLoader::SetField(int64_t& field, std::string_view text) {
    return ParseNumber(field, text);
}
bool GameConfigLoader::SetField(uint32_t& field, std::string_view text) {
    return ParseNumber(field, text);
}
bool GameConfigLoader::SetField(uint64_t& field, std::string_view text) {
    return ParseNumber(field, text);
}
bool GameConfigLoader::SetField(float& field, std::string_view text) {
    return ParseNumber(field, text);
}
bool GameConfigLoader::SetField(double& field, std::string_view text) {
    return ParseNumber(field, text);
}

bool GameConfigLoader::SetField(bool& field, std::string_view text) {
    field = EqualsNoCase(Trim(text), "true");
    return true;
}

bool GameConfigLoader::SetField(engine::decimal& field, std::string_view text) {
    std::optional<engine::decimal> d = engine::decimal::Parse(Trim(text));
    field = d ? *d : engine::decimal();
    return d.has_value();
}

std::unique_ptr<pugi::xml_document> GameConfigLoader::GetDocument(const std::string& path) {
    auto asset = engine::ResourceLoader::Load<engine::TextAsset>(path);
    if (!asset) {
        engine::Log::Error("Failed to load config from " + path);
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = doc->load_buffer(asset->text.data(), asset->text.size());
    if (!result) {
        engine::Log::Error("Failed to read xml from " + path + ". (" + result.description() + " at offset " +
                           std::to_string(result.offset) + ")");
        return nullptr;
    }
    return doc;
}

bool GameConfigLoader::VisitRows(const std::string& path, const RowVisitor& visit) {
    std::unique_ptr<pugi::xml_document> doc = GetDocument(path);
    if (!doc) return false;
    pugi::xml_node table = doc->child("Table");
    if (!table || !table.child("Row")) {
        engine::Log::Error("Config " + path + " has no Table element with Row elements");
        return false;
    }
    int row = 0;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    for (pugi::xml_node node : table.children()) {
        if (node.type() != pugi::node_element) continue;
        ++row;
        attributes.clear();
        for (pugi::xml_attribute a : node.attributes()) attributes.emplace_back(a.name(), a.value());
        visit(row, attributes);
    }
    return true;
}

void GameConfigLoader::RowSkipped(const std::string& path, int row, const std::string& why) {
    engine::Log::Error("Config " + path + " row " + std::to_string(row) + " skipped: " + why);
}

}  // namespace framework
