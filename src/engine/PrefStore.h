#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

// String keys and values in one SQLite table, prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL), so a save
// can be read with the sqlite3 tool. Every write goes straight to the file unless a Transaction is open;
// reads come from an in-memory copy loaded at open. After the first commit of a run, and then at most once
// every backupInterval, a copy of the file joins the rotating backups (PrefBackups).
class PrefStore {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;
  // Sees the whole store just before a change is committed.
  using CommitObserver = std::function<void(const Values&)>;

  PrefStore() = default;  // in memory only, until open()
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Opens (or creates) the file. A damaged file (unreadable, failing its integrity check, or whose prefs
  // table is a view or lacks its primary key) is moved aside and replaced by the newest good backup, else
  // by a fresh store; when no file can be used at all the store keeps working in memory. Answers whether
  // the file is in use.
  bool open(const std::string& path);
  void close();
  bool isPersistent() const { return mDb != nullptr; }
  const std::string& path() const { return mPath; }

  bool has(std::string_view key) const;
  std::string get(std::string_view key, std::string_view fallback = {}) const;
  void set(std::string_view key, std::string_view value);
  void remove(std::string_view key);
  void deleteAll();
  const Values& all() const { return mValues; }

  // Whether every value in memory has reached the file. A failed write (a full disk, a read-only
  // directory) is logged once; play goes on and the next commit writes the whole store again.
  bool isSaved() const { return !mUnsaved; }

  // Writes a copy of the store to `file`; answers why it could not, or empty text.
  std::string exportTo(const std::string& file);
  // Replaces the whole store by the one in `file` once it has read whole and `accept` (when given) finds
  // nothing wrong with its values; the store as it was joins the backups first. Answers why nothing was
  // replaced, or empty text.
  using ValuesCheck = std::function<std::string(const Values&)>;
  std::string importFrom(const std::string& file, const ValuesCheck& accept = {});

  void setBackupInterval(std::chrono::steady_clock::duration interval) { mBackupInterval = interval; }
  void setCommitObserver(CommitObserver observer) { mCommitObserver = std::move(observer); }

  // Groups writes: either all of them reach the file or none does. Nests; only the outermost commits.
  class Transaction {
   public:
    explicit Transaction(PrefStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PrefStore& mStore;
  };

  // The store the game uses.
  static PrefStore& instance();

 private:
  enum class OpenResult { kReady, kDamaged, kUnusable };
  OpenResult openFile(const std::string& path, std::string& problem);
  bool recover(const std::string& problem);
  bool execute(const char* sql);
  bool ensureTable();
  bool writeRow(std::string_view key, const std::string* value);
  bool writeAll();
  void begin();
  void commit();
  void saveFailed();
  void backUpIfDue();

  sqlite3* mDb = nullptr;
  std::string mPath;
  Values mValues;
  int mTransactionDepth = 0;
  bool mTransactionFailed = false;
  bool mTransactionChanged = false;
  bool mHasTable = false;       // the file has its prefs table (a new one gets it with its first write)
  bool mUnsaved = false;        // memory holds values the file lacks
  bool mFailureLogged = false;  // one line per stretch of failed saves
  std::string mLastError;
  std::optional<std::chrono::steady_clock::time_point> mLastBackup;
  std::chrono::steady_clock::duration mBackupInterval = std::chrono::minutes(5);
  CommitObserver mCommitObserver;
};
