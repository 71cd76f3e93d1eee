#pragma once
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace backend {

// One prepared statement on a connection, finalized with it. A statement that failed to prepare
// holds null, and Run reports that connection's error.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& Text(int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Blob(int i, const std::string& v) {
        sqlite3_bind_blob(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Int(int i, std::int64_t v) {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    // One step; false (with the reason) on an error.
    bool Run(sqlite3* db, std::string& error) {
        int rc = s ? sqlite3_step(s) : SQLITE_ERROR;
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        error = sqlite3_errmsg(db);
        return false;
    }
    // One step that gave a row.
    bool Row() { return s && sqlite3_step(s) == SQLITE_ROW; }
    // Column i of the current row as bytes (text or blob); empty for null.
    std::string Column(int i) {
        auto p = static_cast<const char*>(sqlite3_column_blob(s, i));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
    }
};

}  // namespace backend
