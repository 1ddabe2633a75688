/*
 * Checks, reads and copies SQLite store files, answering each failure as text and success as empty
 * text. read() opens a file, runs check() and only then readRows(), so rows are taken from a
 * database whose integrity and prefs table have passed. copy() fills a temporary file through
 * SQLite's backup interface and renames it into place; copyFile() does the same starting from a
 * path.
 */
#include "engine/PrefFile.h"
#include "engine/SqliteStatement.h"

#include <sqlite3.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Closes the handle on every way out. A failed sqlite3_open_v2 can still leave a handle that needs
// closing, and closing a null one does nothing.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }
};

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // The byte count keeps text with embedded zero bytes whole. It is asked for after
  // sqlite3_column_text, which may convert the value and so change its length. A NULL column
  // becomes empty text.
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// The handle is null when SQLite could not even allocate the connection, so there is nothing to
// ask for a message.
std::string errorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Writes go through a primary key on "key" (insert or update); a view or a table without that key would
// make every save fail, so such a file is as good as damaged.
std::string checkSchema(sqlite3* db, bool requireTable) {
  SqliteStatement kind(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
  if (!kind.handle) return "cannot read the schema: " + errorOf(db);
  const int step = sqlite3_step(kind.handle);
  // No row means that nothing is named prefs, which is fine for a new file but not for a backup or
  // an import.
  if (step == SQLITE_DONE) return requireTable ? "it has no prefs table" : "";
  if (step != SQLITE_ROW) return "cannot read the schema: " + errorOf(db);
  if (columnText(kind.handle, 0) != "table") return "prefs is a " + columnText(kind.handle, 0) + ", not a table";

  SqliteStatement columns(db, "PRAGMA table_info(prefs)");
  if (!columns.handle) return "cannot read the prefs columns: " + errorOf(db);
  bool keyIsPrimary = false, otherPrimary = false, hasValue = false;
  // In table_info, column 1 is the name and column 5 the place in the primary key, 0 for none.
  // PRIMARY KEY(key, value) gives 1 and 2, which sets otherPrimary: such a table is refused, since
  // the upsert's ON CONFLICT(key) needs key to be unique by itself.
  while (sqlite3_step(columns.handle) == SQLITE_ROW) {
    const std::string name = columnText(columns.handle, 1);
    const bool primary = sqlite3_column_int(columns.handle, 5) != 0;
    if (name == "key") keyIsPrimary = primary;
    else otherPrimary = otherPrimary || primary;
    hasValue = hasValue || name == "value";
  }
  if (!keyIsPrimary || otherPrimary) return "prefs lacks its primary key on key";
  if (!hasValue) return "prefs has no value column";
  return {};
}
}  // namespace

namespace PrefFile {
std::string check(sqlite3* db, bool requireTable) {
  SqliteStatement quick(db, "PRAGMA quick_check");
  if (!quick.handle) return "cannot be read: " + errorOf(db);
  const int step = sqlite3_step(quick.handle);
  if (step != SQLITE_ROW) return "cannot be read: " + errorOf(db);
  // A sound database gives the single row "ok"; otherwise the first row describes a problem, and
  // that one is enough to refuse the file.
  const std::string verdict = columnText(quick.handle, 0);
  if (verdict != "ok") return "fails its integrity check: " + verdict;
  return checkSchema(db, requireTable);
}

// A query that fails also answers false, the same as a missing table.
bool hasTable(sqlite3* db) {
  SqliteStatement table(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
  return table.handle && sqlite3_step(table.handle) == SQLITE_ROW;
}

std::string readRows(sqlite3* db, Values& values) {
  values.clear();
  SqliteStatement read(db, "SELECT key, value FROM prefs");
  if (!read.handle) return "cannot read prefs: " + errorOf(db);
  int step;
  // SQLite allows NULL in a TEXT primary key, so such rows can exist; they are skipped because
  // they have no key to be stored under.
  while ((step = sqlite3_step(read.handle)) == SQLITE_ROW)
    if (sqlite3_column_type(read.handle, 0) != SQLITE_NULL)
      values[columnText(read.handle, 0)] = columnText(read.handle, 1);
  if (step == SQLITE_DONE) return {};
  // Rows read before the failure are dropped, so a caller does not take part of a store for the
  // whole.
  values.clear();
  return "cannot read prefs: " + errorOf(db);
}

std::string read(const std::string& path, Values& values) {
  values.clear();
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return "no such file";
  Connection source;
  if (sqlite3_open_v2(path.c_str(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return "cannot be opened: " + errorOf(source.db);
  if (std::string problem = check(source.db, true); !problem.empty()) return problem;
  return readRows(source.db, values);
}

std::string copy(sqlite3* from, const std::string& to) {
  const std::string temporary = to + ".tmp";
  std::error_code error;
  // An earlier copy that was cut short may have left these behind. An old journal in particular
  // could be rolled back into the new temporary file.
  fs::remove(temporary, error);
  fs::remove(temporary + "-journal", error);
  std::string problem;
  {
    // The block closes the target before the rename below, so the file is no longer open when it
    // takes its final name.
    Connection target;
    if (sqlite3_open_v2(temporary.c_str(), &target.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      problem = "cannot create " + temporary + ": " + errorOf(target.db);
    } else if (sqlite3_exec(target.db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) != SQLITE_OK) {
      // The copy is whole only once renamed: a rollback journal of the temporary would guard nothing, and
      // its syncs would cost three of the copy's four. The one left makes it durable before the rename.
      problem = "cannot set up " + temporary + ": " + errorOf(target.db);
    } else if (sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", from, "main")) {
      sqlite3_backup_step(backup, -1);
      if (sqlite3_backup_finish(backup) != SQLITE_OK) problem = "copy failed: " + errorOf(target.db);
    } else {
      // sqlite3_backup_init reports its failure on the destination connection, hence the message
      // from target.db and not from the source.
      problem = "copy failed: " + errorOf(target.db);
    }
  }
  if (problem.empty()) {
    fs::rename(temporary, to, error);
    if (error) problem = "cannot rename " + temporary + " to " + to + ": " + error.message();
  }
  // Covers a failed copy and a failed rename alike, so neither leaves a temporary file lying
  // about.
  if (!problem.empty()) fs::remove(temporary, error);
  return problem;
}

// Does not check what it copies; PrefStore::recover() passes a backup that newestGood() has
// already read.
std::string copyFile(const std::string& from, const std::string& to) {
  Connection source;
  if (sqlite3_open_v2(from.c_str(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return "cannot open " + from + ": " + errorOf(source.db);
  return copy(source.db, to);
}
}  // namespace PrefFile
