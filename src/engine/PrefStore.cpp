#include "engine/PrefStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/LocalClock.h"

namespace fs = std::filesystem;

namespace {
struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
}  // namespace

PrefStore::~PrefStore() { close(); }

PrefStore& PrefStore::instance() {
  static PrefStore store;
  return store;
}

bool PrefStore::open(const std::string& path) {
  close();
  mValues.clear();
  mPath = path;
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  if (openFile(path)) return true;

  if (fs::exists(path)) {
    const std::string aside = path + ".damaged-" + std::to_string(LocalClock::now());
    fs::rename(path, aside, error);
    if (error) {
      Log::write("PrefStore: damaged save ", path, " could not be moved aside (", error.message(),
                 "); keeping settings in memory");
      return false;
    }
    Log::write("PrefStore: damaged save moved aside to ", aside, "; starting a fresh one");
    mValues.clear();
    if (openFile(path)) return true;
  }
  Log::write("PrefStore: cannot use ", path, "; keeping settings in memory");
  return false;
}

bool PrefStore::openFile(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    close();
    return false;
  }
  sqlite3_busy_timeout(mDb, 2000);
  // Full sync: a save that returned has reached the disk.
  const bool ready = execute("PRAGMA synchronous=FULL") &&
                     execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
  if (!ready) {
    close();
    return false;
  }
  {
    Statement check(mDb, "PRAGMA quick_check");
    const bool sound = check.handle && sqlite3_step(check.handle) == SQLITE_ROW &&
                       std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0))) == "ok";
    if (!sound) {
      close();
      return false;
    }
  }
  Statement read(mDb, "SELECT key, value FROM prefs");
  if (!read.handle) {
    close();
    return false;
  }
  int step;
  while ((step = sqlite3_step(read.handle)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(read.handle, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(read.handle, 1));
    if (key) mValues[key] = value ? value : "";
  }
  if (step != SQLITE_DONE) {
    close();
    mValues.clear();
    return false;
  }
  return true;
}

void PrefStore::close() {
  if (mDb) sqlite3_close(mDb);
  mDb = nullptr;
  mTransactionDepth = 0;
}

bool PrefStore::execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log::write("PrefStore: ", sql, " failed: ", message ? message : "unknown error");
  sqlite3_free(message);
  return false;
}

bool PrefStore::has(std::string_view key) const { return mValues.find(key) != mValues.end(); }

std::string PrefStore::get(std::string_view key, std::string_view fallback) const {
  const auto found = mValues.find(key);
  return found == mValues.end() ? std::string(fallback) : found->second;
}

void PrefStore::set(std::string_view key, std::string_view value) {
  auto found = mValues.find(key);
  if (found != mValues.end() && found->second == value) return;
  const std::string text(value);
  if (found == mValues.end())
    mValues.emplace(std::string(key), text);
  else
    found->second = text;
  writeRow(key, &text);
}

void PrefStore::remove(std::string_view key) {
  auto found = mValues.find(key);
  if (found == mValues.end()) return;
  mValues.erase(found);
  writeRow(key, nullptr);
}

void PrefStore::deleteAll() {
  mValues.clear();
  if (mDb) execute("DELETE FROM prefs");
}

bool PrefStore::writeRow(std::string_view key, const std::string* value) {
  if (!mDb) return false;
  Statement write(mDb, value ? "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value"
                             : "DELETE FROM prefs WHERE key = ?1");
  if (!write.handle) return false;
  bindText(write.handle, 1, key);
  if (value) bindText(write.handle, 2, *value);
  if (sqlite3_step(write.handle) == SQLITE_DONE) return true;
  Log::write("PrefStore: writing ", key, " failed: ", sqlite3_errmsg(mDb));
  return false;
}

void PrefStore::begin() {
  if (mTransactionDepth++ == 0 && mDb) execute("BEGIN IMMEDIATE");
}

void PrefStore::commit() {
  if (--mTransactionDepth == 0 && mDb && !execute("COMMIT")) execute("ROLLBACK");
}

PrefStore::Transaction::Transaction(PrefStore& store) : mStore(store) { mStore.begin(); }
PrefStore::Transaction::~Transaction() { mStore.commit(); }
