#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/decimal/decimal.h"

namespace pugi {
class xml_document;
}

namespace framework {

// The named public fields of a plain record type T that a config table may set. A record type
// lists them in `static void DescribeFields(ConfigFields<T>& f)`, one Field call per member.
template <class T>
class ConfigFields {
public:
    // Sets the field from a table's text; false when the text did not convert.
    using Setter = std::function<bool(T&, std::string_view)>;
    template <class M>
    void Field(std::string name, M T::*member);
    // The setter of the field of that exact name, or null.
    const Setter* Find(std::string_view name) const {
        for (const auto& [n, s] : _fields)
            if (n == name) return &s;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Setter>> _fields;
};

// Reads XML tables (a `Table` element whose `Row` children are the records) into plain records,
// setting each field from the row attribute of the same name.
class GameConfigLoader {
public:
    // Reads the table resource at path, calling rowHandler with one new record per row, in row
    // order. False, with one error line, when the resource is missing, is not XML or has no Table
    // with rows. A row with an attribute that names no field or a number that does not convert is
    // skipped, with one error line; the other rows are still read.
    template <class T>
    static bool ReadConfig(const std::string& path, const std::function<void(T&)>& rowHandler);

    // The parsed document of the text resource at path; null (with its error line) when the
    // resource is missing or is not XML.
    static std::unique_ptr<pugi::xml_document> GetDocument(const std::string& path);

    // One conversion by the field's type: text as is; integers, floating point and decimals by
    // their invariant number parser of the whole text (surrounding blanks allowed), 0 and false
    // when it does not parse or is out of range; bool from "true"/"false" in any letter case,
    // anything else false (never a failure). Any other type is left unchanged and logs
    // "Unsupported config type {0}" with the type's name; the result is false.
    static bool SetField(std::string& field, std::string_view text);
    static bool SetField(int32_t& field, std::string_view text);
    static bool SetField(int64_t& field, std::string_view text);
    static bool SetField(uint32_t& field, std::string_view text);
    static bool SetField(uint64_t& field, std::string_view text);
    static bool SetField(float& field, std::string_view text);
    static bool SetField(double& field, std::string_view text);
    static bool SetField(bool& field, std::string_view text);
    static bool SetField(engine::decimal& field, std::string_view text);
    template <class M>
    static bool SetField(M&, std::string_view) {
        engine::Log::Error(std::string("Unsupported config type ") + typeid(M).name());
        return false;
    }

private:
    // Walks the rows of path's table: for each element row, its attributes as (name, text) pairs in
    // document order and the row's number (1-based). False when the table could not be read.
    using RowVisitor =
        std::function<void(int row, const std::vector<std::pair<std::string_view, std::string_view>>&)>;
    static bool VisitRows(const std::string& path, const RowVisitor& visit);
    static void RowSkipped(const std::string& path, int row, const std::string& why);
};

template <class T>
template <class M>
void ConfigFields<T>::Field(std::string name, M T::*member) {
    _fields.emplace_back(std::move(name), [member](T& record, std::string_view text) {
        return GameConfigLoader::SetField(record.*member, text);
    });
}

template <class T>
bool GameConfigLoader::ReadConfig(const std::string& path, const std::function<void(T&)>& rowHandler) {
    ConfigFields<T> fields;
    T::DescribeFields(fields);
    return VisitRows(path, [&](int row, const auto& attributes) {
        T record{};
        for (const auto& [name, text] : attributes) {
            const auto* setter = fields.Find(name);
            if (!setter) {
                RowSkipped(path, row, "unknown field \"" + std::string(name) + "\"");
                return;
            }
            if (!(*setter)(record, text)) {
                RowSkipped(
                    path, row,
                    "field \"" + std::string(name) + "\" does not convert: \"" + std::string(text) + "\"");
                return;
            }
        }
        if (rowHandler) rowHandler(record);
    });
}

}  // namespace framework
