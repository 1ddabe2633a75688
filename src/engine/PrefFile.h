#pragma once
#include <functional>
#include <map>
#include <string>

struct sqlite3;

// Whole-file operations on a store file: telling a sound store from a damaged one, reading one without
// changing it, and copying one through SQLite's online backup.
namespace PrefFile {
using Values = std::map<std::string, std::string, std::less<>>;

// Why the open database cannot serve as a store, or empty text when it can. Without `requireTable` a
// database that has no prefs table yet (a new file) passes.
std::string check(sqlite3* db, bool requireTable);

// Whether the open database has its prefs table yet (a new file has none until its first write).
bool hasTable(sqlite3* db);

// Reads every row of the open database into `values`; answers why it could not, or empty text.
std::string readRows(sqlite3* db, Values& values);

// Opens a store file read-only, checks it and reads it; answers why it is no sound store, or empty text.
std::string read(const std::string& path, Values& values);

// Writes a copy of the database `from` to the file `to`. The copy is made beside `to` and renamed over
// it, so `to` is always either what it was or the whole copy. Answers why it failed, or empty text.
std::string copy(sqlite3* from, const std::string& to);
std::string copyFile(const std::string& from, const std::string& to);
}  // namespace PrefFile
