/*
 * Ties SQLite connections and statements to unique_ptr, with a prepare helper that reports its
 * result code through rc and returns a null Statement on failure.
 */
#pragma once

#include <sqlite3.h>

#include <memory>

namespace tarvokan::engine::savefile {

// SQLite's handles, closed and finalized on every path out.
struct ConnectionCloser {
    // The v2 close tolerates unfinalized statements and defers the release until they are gone.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

inline Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

}  // namespace tarvokan::engine::savefile
