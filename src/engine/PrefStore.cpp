/*
 * Keeps settings in a map that answers reads, and writes changes through to a SQLite file. Changes
 * update the map first and then write inside a Transaction; nested ones join the outermost, whose
 * end commits. A failed commit sets mUnsaved, and the next transaction then rewrites the whole
 * map. open() replaces a damaged file with the newest good backup, and without a usable file the
 * store works from memory alone. Successful commits that changed something also feed the rotating
 * backups.
 */
#include "engine/PrefStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/PrefBackups.h"
#include "engine/PrefFile.h"
#include "engine/SqliteStatement.h"

namespace fs = std::filesystem;

namespace {
// SQLITE_TRANSIENT makes SQLite take its own copy, so the view need not outlive this call. The
// length is passed because a view has no terminating zero.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Another process holding the file is no sign of damage.
bool isTransient(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }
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
  mUnsaved = false;
  mFailureLogged = false;
  mLastBackup.reset();
  std::error_code error;
  // An error here is not looked at: if the folder is missing, openFile() fails and gives the
  // reason.
  fs::create_directories(fs::path(path).parent_path(), error);
  std::string problem;
  const OpenResult result = openFile(path, problem);
  if (result == OpenResult::kReady) return true;
  // Only damage leads to recovery. A file that is merely busy or cannot be opened stays where it
  // is, so a healthy save is not set aside.
  if (result == OpenResult::kDamaged && fs::exists(path, error) && recover(problem)) return true;
  Log::write("PrefStore: cannot use ", path, " (", problem, "); keeping settings in memory");
  return false;
}

PrefStore::OpenResult PrefStore::openFile(const std::string& path, std::string& problem) {
  const int opened = sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) {
    problem = mDb ? sqlite3_errmsg(mDb) : "out of memory";
    close();
    return OpenResult::kUnusable;
  }
  // Waits up to two seconds for another process to release the file before SQLite reports it as
  // busy.
  sqlite3_busy_timeout(mDb, 2000);
  mHasTable = false;
  problem = PrefFile::check(mDb, false);
  if (problem.empty()) {
    // Full sync: a save that returned has reached the disk.
    if (!execute("PRAGMA synchronous=FULL"))
      problem = mLastError;
    else if ((mHasTable = PrefFile::hasTable(mDb)))
      problem = PrefFile::readRows(mDb, mValues);
  }
  if (problem.empty()) return OpenResult::kReady;
  // The code has to be read before close() gives up the connection that holds it.
  const bool transient = isTransient(sqlite3_errcode(mDb));
  close();
  mValues.clear();
  return transient ? OpenResult::kUnusable : OpenResult::kDamaged;
}

// The damaged file is kept for a look later; the newest backup that reads whole takes its place.
bool PrefStore::recover(const std::string& problem) {
  const std::string aside = mPath + ".damaged-" + std::to_string(LocalClock::now());
  std::error_code error;
  fs::rename(mPath, aside, error);
  if (error) {
    Log::write("PrefStore: damaged save ", mPath, " (", problem, ") could not be moved aside (", error.message(),
               ")");
    return false;
  }
  // A journal left beside the damaged file belongs to it, not to what replaces it.
  if (fs::exists(mPath + "-journal", error)) fs::rename(mPath + "-journal", aside + "-journal", error);
  const std::string backup = PrefBackups::newestGood(mPath);
  if (backup.empty()) {
    Log::write("PrefStore: damaged save ", mPath, " (", problem, ") moved aside to ", aside,
               "; no good backup, starting a fresh one");
  } else if (const std::string copyProblem = PrefFile::copyFile(backup, mPath); !copyProblem.empty()) {
    Log::write("PrefStore: damaged save ", mPath, " (", problem, ") moved aside to ", aside,
               "; restoring backup ", backup, " failed (", copyProblem, "), starting a fresh one");
  } else {
    Log::write("PrefStore: damaged save ", mPath, " (", problem, ") moved aside to ", aside,
               "; restored from backup ", backup);
  }
  std::string reopenProblem;
  // With no backup in place this creates a new, empty file. It calls openFile() and not open(), so
  // a bad replacement cannot start another recovery.
  if (openFile(mPath, reopenProblem) == OpenResult::kReady) return true;
  Log::write("PrefStore: the replacement of ", mPath, " cannot be used either (", reopenProblem, ")");
  return false;
}

void PrefStore::close() {
  if (mDb) sqlite3_close(mDb);
  mDb = nullptr;
  mTransactionDepth = 0;
}

bool PrefStore::execute(const char* sql) {
  char* message = nullptr;
  const bool done = sqlite3_exec(mDb, sql, nullptr, nullptr, &message) == SQLITE_OK;
  // SQLite may fail without supplying a message, for instance when memory runs out; the
  // connection's own text is used then.
  if (!done) mLastError = std::string(sql) + " failed: " + (message ? message : sqlite3_errmsg(mDb));
  sqlite3_free(message);
  return done;
}

bool PrefStore::has(std::string_view key) const { return mValues.find(key) != mValues.end(); }

std::string PrefStore::get(std::string_view key, std::string_view fallback) const {
  const auto found = mValues.find(key);
  return found == mValues.end() ? std::string(fallback) : found->second;
}

void PrefStore::set(std::string_view key, std::string_view value) {
  auto found = mValues.find(key);
  if (found != mValues.end() && found->second == value) return;
  // Copied before the map changes, because value may be a view into the very entry that is
  // overwritten.
  const std::string text(value);
  if (found == mValues.end())
    mValues.emplace(std::string(key), text);
  else
    found->second = text;
  // The outermost begin() clears mTransactionChanged, so the flag can be raised only after this
  // line. The map is already up to date here, so a full rewrite started by begin() includes the
  // new value.
  Transaction transaction(*this);
  mTransactionChanged = true;
  writeRow(key, &text);
}

void PrefStore::remove(std::string_view key) {
  auto found = mValues.find(key);
  if (found == mValues.end()) return;
  mValues.erase(found);
  Transaction transaction(*this);
  mTransactionChanged = true;
  writeRow(key, nullptr);
}

void PrefStore::deleteAll() {
  {
    // The block ends the transaction before the backups are removed. If that commits, it may
    // rotate one more copy in, and the loop below removes that too.
    mValues.clear();
    Transaction transaction(*this);
    mTransactionChanged = true;
    if (mDb && !mTransactionFailed && ensureTable() && !execute("DELETE FROM prefs")) mTransactionFailed = true;
  }
  // Deleting is the player starting over: no copy of the old progress may come back through a restore.
  if (mPath.empty()) return;
  for (int slot = 1; slot <= PrefBackups::kCount; ++slot) {
    std::error_code error;
    fs::remove(PrefBackups::slotPath(mPath, slot), error);
  }
}

// A new file gets its table with its first write, in the same commit: creating it at open would cost a
// commit of its own, and a new player's start-up would wait for that one too.
bool PrefStore::ensureTable() {
  if (mHasTable) return true;
  mHasTable = execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
  if (!mHasTable) mTransactionFailed = true;
  return mHasTable;
}

// A null value deletes the row. After the first failure in a transaction further writes are
// skipped, which also keeps mLastError at the original reason.
bool PrefStore::writeRow(std::string_view key, const std::string* value) {
  if (!mDb || mTransactionFailed || !ensureTable()) return false;
  SqliteStatement write(mDb, value ? "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value"
                             : "DELETE FROM prefs WHERE key = ?1");
  if (write.handle) {
    bindText(write.handle, 1, key);
    // The value comes as a std::string because its data pointer is not null even when empty; a
    // null pointer would bind NULL, which the column refuses.
    if (value) bindText(write.handle, 2, *value);
    if (sqlite3_step(write.handle) == SQLITE_DONE) return true;
  }
  mLastError = std::string("writing ") + std::string(key) + " failed: " + sqlite3_errmsg(mDb);
  mTransactionFailed = true;
  return false;
}

// After a failed save the file may lack any of the values, so the next one writes them all.
bool PrefStore::writeAll() {
  mTransactionChanged = true;
  if (!ensureTable()) return false;
  // Old rows go first, since keys removed while saving failed are still in the file and upserts
  // alone would leave them there.
  if (!execute("DELETE FROM prefs")) {
    mTransactionFailed = true;
    return false;
  }
  for (const auto& [key, value] : mValues)
    if (!writeRow(key, &value)) return false;
  return true;
}

// Only the outermost call starts a transaction. Two set() calls inside one Transaction take the
// depth 1, 2, 1, 2, 1, 0, with a single COMMIT at the end.
void PrefStore::begin() {
  if (mTransactionDepth++ != 0 || !mDb) return;
  mTransactionFailed = false;
  mTransactionChanged = false;
  // IMMEDIATE takes the write lock at once, so a file held by another process fails here and not
  // halfway through the writes.
  if (!execute("BEGIN IMMEDIATE")) {
    mTransactionFailed = true;
    return;
  }
  if (mUnsaved) writeAll();
}

void PrefStore::commit() {
  if (--mTransactionDepth != 0 || !mDb) return;
  // The observer runs before COMMIT, so it may be given values that the file then fails to take.
  if (mTransactionChanged && !mTransactionFailed && mCommitObserver) mCommitObserver(mValues);
  if (!mTransactionFailed && execute("COMMIT")) {
    if (mFailureLogged) Log::write("PrefStore: saving to ", mPath, " works again");
    mUnsaved = false;
    mFailureLogged = false;
    if (mTransactionChanged) backUpIfDue();
    return;
  }
  // A failing ROLLBACK would overwrite mLastError, so the real reason is held back and restored
  // afterwards.
  const std::string reason = mLastError;
  // Autocommit is off only while a transaction is open; after a failed BEGIN there is nothing to
  // roll back.
  if (sqlite3_get_autocommit(mDb) == 0) execute("ROLLBACK");
  mHasTable = PrefFile::hasTable(mDb);  // a table made by this transaction went with it
  mLastError = reason;
  if (mTransactionChanged || mUnsaved) saveFailed();
}

// Logs the first failure of a run; commit() clears the flag once a save works, so a full disk does
// not fill the log.
void PrefStore::saveFailed() {
  mUnsaved = true;
  if (mFailureLogged) return;
  mFailureLogged = true;
  Log::write("PrefStore: cannot save to ", mPath, " (", mLastError, "); play goes on and the next save tries again");
}

void PrefStore::backUpIfDue() {
  const auto now = std::chrono::steady_clock::now();
  if (mLastBackup && now - *mLastBackup < mBackupInterval) return;
  // Noted before the attempt, so a failing backup waits for the next interval and is not retried
  // at every commit. open() resets the time, which makes the first changing commit afterwards take
  // a backup.
  mLastBackup = now;
  if (const std::string problem = PrefBackups::rotateIn(mDb, mPath); !problem.empty())
    Log::write("PrefStore: backup of ", mPath, " failed (", problem, ")");
}

std::string PrefStore::exportTo(const std::string& file) {
  if (!mDb) return "no save file is in use";
  // An export is a whole store even before the first save: an empty one still imports.
  if (!mHasTable) {
    // Making the table does not count as a change, so unless begin() had unsaved values to write,
    // no observer call or backup follows.
    Transaction transaction(*this);
    ensureTable();
  }
  return PrefFile::copy(mDb, file);
}

// Must not be called inside an open Transaction: the inner one would not commit, and mUnsaved
// would stay set and be taken for a failure. The file is read and accepted before anything
// changes, so a refused import leaves the store as it was.
std::string PrefStore::importFrom(const std::string& file, const ValuesCheck& accept) {
  if (!mDb) return "no save file is in use";
  Values imported;
  if (std::string problem = PrefFile::read(file, imported); !problem.empty()) return file + " " + problem;
  if (accept)
    if (std::string problem = accept(imported); !problem.empty()) return file + ": " + problem;
  if (std::string problem = PrefBackups::rotateIn(mDb, mPath); !problem.empty())
    return "the current save could not be backed up first (" + problem + ")";
  // Counts as the latest backup, so the commit below does not take another within the interval and
  // slot 1 keeps the save from before the import.
  mLastBackup = std::chrono::steady_clock::now();
  Values previous = std::exchange(mValues, std::move(imported));
  const bool previousUnsaved = mUnsaved;
  mUnsaved = true;  // the commit writes the whole store
  { Transaction transaction(*this); }
  // A successful commit is what clears mUnsaved, so the flag tells whether the import reached the
  // file.
  if (!mUnsaved) return {};
  // The file still holds the old store; so does memory again.
  mValues = std::move(previous);
  mUnsaved = previousUnsaved;
  return "the imported save could not be written (" + mLastError + ")";
}

PrefStore::Transaction::Transaction(PrefStore& store) : mStore(store) { mStore.begin(); }
// Leaving the scope commits by whatever way it is left, early returns included; there is no call
// to abandon the changes.
PrefStore::Transaction::~Transaction() { mStore.commit(); }
