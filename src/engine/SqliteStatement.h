#pragma once
#include <sqlite3.h>

// A prepared statement that finalizes itself; a null handle when the SQL did not prepare.
struct SqliteStatement {
  sqlite3_stmt* handle = nullptr;
  SqliteStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
  ~SqliteStatement() { sqlite3_finalize(handle); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
};
