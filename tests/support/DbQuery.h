#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// The first column of the first row of sql on the database file, opened read-only beside its
// writer; -1 when the file cannot be opened or the query gives no row.
inline std::int64_t QueryInt(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* handle = nullptr;
    std::int64_t n = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(handle);
    return n;
}

}  // namespace testsupport
