#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

// String keys and values in one SQLite table, prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL), so a save
// can be read with the sqlite3 tool. Every write goes straight to the file unless a Transaction is open;
// reads come from an in-memory copy loaded at open.
class PrefStore {
 public:
  PrefStore() = default;  // in memory only, until open()
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Opens (or creates) the file. A damaged file is moved aside and a fresh one started; when no file
  // can be used at all the store keeps working in memory. Answers whether the file is in use.
  bool open(const std::string& path);
  void close();
  bool isPersistent() const { return mDb != nullptr; }
  const std::string& path() const { return mPath; }

  bool has(std::string_view key) const;
  std::string get(std::string_view key, std::string_view fallback = {}) const;
  void set(std::string_view key, std::string_view value);
  void remove(std::string_view key);
  void deleteAll();
  const std::map<std::string, std::string, std::less<>>& all() const { return mValues; }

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
  bool openFile(const std::string& path);
  bool execute(const char* sql);
  bool writeRow(std::string_view key, const std::string* value);
  void begin();
  void commit();

  sqlite3* mDb = nullptr;
  std::string mPath;
  std::map<std::string, std::string, std::less<>> mValues;
  int mTransactionDepth = 0;
};
