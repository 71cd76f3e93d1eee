#pragma once
#include <map>
#include <string>
#include <string_view>

namespace client {

// The bridge's operation table: operation name -> operation id (7, 8 and 9 are unassigned).
class NativeFuncTable {
public:
    // The whole table, filled on first use.
    static const std::map<std::string, int, std::less<>>& Map();
    // The id of an operation name, or -1 when the name is not in the table.
    static int IdOf(std::string_view name);
    // The operation name of an id, or "" when the id is unassigned.
    static std::string_view NameOf(int id);
};

}  // namespace client
