/*
 * Checks that PrefStore keeps key and value pairs in an SQLite file through reopening, a killed
 * process, a damaged file and a full disk. A store takes values in memory and commits them, one by
 * one or together in a Transaction; commits also feed numbered backups, newest first, from which
 * open() restores when the file is unusable. Stores are closed by leaving an inner scope before
 * their file is damaged, read by other means or opened after a fork. What must die or run out of
 * space happens in a child process, which reports through its exit code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/PrefBackups.h"
#include "engine/PrefFile.h"
#include "engine/PrefStore.h"

namespace {
using TestSupport::TempDir;

TEST(PrefStoreTest, ValuesSurviveReopenAndLandInThePlainTable) {
  TempDir dir;
  // The folder sub does not exist yet; open() has to make it.
  const std::string path = dir.file("sub/prefs.sqlite3");
  {
    PrefStore store;
    ASSERT_TRUE(store.open(path));
    store.set("PlayerGold", "12.5");
    // Quotes and SQL inside a value must come back as plain text and must not be run as a
    // statement.
    store.set("PlayerName", "it's \"quoted\"; DROP TABLE prefs; --");
    store.set("Gone", "x");
    store.remove("Gone");
  }
  PrefStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(store.get("PlayerGold"), "12.5");
  EXPECT_EQ(store.get("PlayerName"), "it's \"quoted\"; DROP TABLE prefs; --");
  EXPECT_FALSE(store.has("Gone"));
  EXPECT_EQ(store.get("Missing", "fallback"), "fallback");
  store.close();

  // Another tool reads the same rows.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'PlayerGold'", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "12.5");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST(PrefStoreTest, DeleteAllEmptiesTheFile) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    PrefStore store;
    store.open(path);
    store.set("a", "1");
    store.set("b", "2");
    store.deleteAll();
    EXPECT_FALSE(store.has("a"));
  }
  PrefStore store;
  store.open(path);
  EXPECT_TRUE(store.all().empty());
}

TEST(PrefStoreTest, KilledInsideATransactionLeavesTheWholeOldSave) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    PrefStore store;
    store.open(path);
    // Both values are committed together when save goes out of scope. It is declared after store,
    // so it is destroyed first, while the store is still open.
    PrefStore::Transaction save(store);
    store.set("GameSceneIndex", "3");
    store.set("PlayerGold", "100");
  }
  // The parent's store is closed by now: an SQLite connection must not be carried over a fork, so
  // the child opens its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefStore store;
    store.open(path);
    PrefStore::Transaction save(store);
    store.set("GameSceneIndex", "4");
    store.set("PlayerGold", "250");
    // _exit runs no destructors, so the Transaction never commits and 4 and 250 must not reach the
    // file, not even one of them.
    _exit(0);  // dies before the transaction commits
  }
  int status = 0;
  waitpid(child, &status, 0);
  PrefStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(store.get("GameSceneIndex"), "3");
  EXPECT_EQ(store.get("PlayerGold"), "100");
}

TEST(PrefStoreTest, DamagedFileIsMovedAsideAndAFreshSaveStarts) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    std::ofstream junk(path, std::ios::binary);
    junk << "this is not a database at all, just some bytes that a broken disk left behind";
  }
  PrefStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_TRUE(store.all().empty());
  store.set("PlayerGold", "1");
  bool asideKept = false;
  // rfind with position 0 can match only at the start, so this tests for a prefix; what follows it
  // in the name is left open.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    asideKept |= entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
  EXPECT_TRUE(asideKept);
}

TEST(PrefStoreTest, UnusablePathKeepsWorkingInMemory) {
  TempDir dir;
  std::ofstream(dir.file("file")) << "x";
  PrefStore store;
  // The parent in this path is a regular file, so no folder can be made there. open() reports
  // false, but set and get must go on working.
  EXPECT_FALSE(store.open(dir.file("file/prefs.sqlite3")));
  store.set("k", "v");
  EXPECT_EQ(store.get("k"), "v");
}

void runSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search goes on one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

bool hasAsideCopy(const TempDir& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) return true;
  return false;
}

// Ways a store file is found unusable at start; each is moved aside and replaced.
struct Damage {
  const char* name;
  void (*apply)(const std::string& path);
};

const Damage kDamages[] = {
    {"Junk", [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(3000, 'x'); }},
    {"TornPages",
     [](const std::string& path) {
       // Opening for both in and out keeps the present content; out alone would empty the file.
       std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
       // The first 4096 bytes, with SQLite's file header, stay intact. The file still looks like a
       // database and the damage only shows further in.
       file.seekp(4096);
       file << std::string(4096, '\x5a');
     }},
    {"ViewInsteadOfTable",
     [](const std::string& path) {
       // The view offers the same columns and rows, so a plain SELECT would still work; the store
       // has to look at what kind of object prefs is.
       runSql(path, "ALTER TABLE prefs RENAME TO old; CREATE VIEW prefs AS SELECT key, value FROM old");
     }},
    {"TableWithoutPrimaryKey",
     [](const std::string& path) {
       // The rows survive but the key is no longer unique, so a write that relies on replacing the
       // row of the same key cannot work.
       runSql(path,
              "CREATE TABLE plain(key TEXT, value TEXT); INSERT INTO plain SELECT key, value FROM prefs; "
              "DROP TABLE prefs; ALTER TABLE plain RENAME TO prefs");
     }},
};

TEST(PrefStoreTest, DeletingEverythingAlsoDropsTheBackups) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    PrefStore store;
    // With no interval each commit is backed up, so the three saves below fill the backup slots at
    // once.
    store.setBackupInterval(std::chrono::seconds(0));
    ASSERT_TRUE(store.open(path));
    for (const char* gold : {"10", "20", "30"}) store.set("PlayerGold", gold);
    ASSERT_TRUE(std::filesystem::exists(PrefBackups::slotPath(path, 1)));
    store.deleteAll();
  }
  for (int slot = 1; slot <= PrefBackups::kCount; ++slot)
    EXPECT_FALSE(std::filesystem::exists(PrefBackups::slotPath(path, slot))) << slot;
  // A store damaged after the deletion starts fresh instead of bringing the old progress back.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "broken";
  PrefStore store;
  // Opening a damaged store writes to the log. The capture only keeps that expected output off the
  // terminal, and its text is dropped.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(store.open(path));
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(store.has("PlayerGold"));
}

class PrefStoreDamageTest : public testing::TestWithParam<Damage> {};

// Each set() is a commit of its own. With the newest backup broken as well, the restore has to
// pass over slot 1 and take slot 2. The three amounts differ, so reading 20 proves which backup
// was used: 10 would be the one in slot 3.
TEST_P(PrefStoreDamageTest, IsReplacedByTheNewestGoodBackupAndKeptAside) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    PrefStore store;
    store.setBackupInterval(std::chrono::seconds(0));
    ASSERT_TRUE(store.open(path));
    store.set("PlayerGold", "10");  // backup 2 after the next commit
    store.set("PlayerGold", "20");  // backup 1, itself damaged below
    store.set("PlayerGold", "30");
  }
  ASSERT_TRUE(std::filesystem::exists(PrefBackups::slotPath(path, 3)));
  GetParam().apply(path);
  std::ofstream(PrefBackups::slotPath(path, 1), std::ios::binary) << "broken";
  {
    // The backups now are [broken, 20, 10] after the rotation of the last commit: 30 is only in the store.
    PrefFile::Values values;
    // PrefFile::read returns an empty string on success and otherwise says what is wrong. This
    // makes sure slot 2 is good before the test relies on it.
    ASSERT_EQ(PrefFile::read(PrefBackups::slotPath(path, 2), values), "");
  }

  PrefStore store;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(store.open(path));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(store.get("PlayerGold"), "20");
  EXPECT_NE(log.find("PrefStore: damaged save " + path), std::string::npos) << log;
  EXPECT_NE(log.find("restored from backup " + PrefBackups::slotPath(path, 2)), std::string::npos) << log;
  EXPECT_TRUE(hasAsideCopy(dir));
  // The replacement takes saves again.
  store.set("PlayerGold", "40");
  // Reopening shows that 40 reached the new file and was not merely held in memory.
  store.close();
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(store.get("PlayerGold"), "40");
}

// The Damage name becomes part of the test name, so it has to be unique and made of letters and
// digits; googletest rejects spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Damages, PrefStoreDamageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(PrefStoreTest, ATableWithoutItsPrimaryKeyAndNoBackupGivesAFreshStoreThatSaves) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  // The table is made by hand without the key and there are no backups beside it, so the value 5
  // is lost to the store and lives on only in the file set aside.
  runSql(path, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('PlayerGold', '5')");
  PrefStore store;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(store.open(path));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("prefs lacks its primary key on key"), std::string::npos) << log;
  EXPECT_NE(log.find("no good backup, starting a fresh one"), std::string::npos) << log;
  EXPECT_TRUE(hasAsideCopy(dir));
  store.set("PlayerGold", "6");
  EXPECT_TRUE(store.isSaved());
  store.close();
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(store.get("PlayerGold"), "6");
}

TEST(PrefStoreTest, BackupsKeepTheLastThreeSavesAndAreTakenAtMostOncePerInterval) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    PrefStore store;
    store.open(path);
    store.set("n", "1");  // the first commit of a run is backed up
    store.set("n", "2");  // within the interval: not
  }
  PrefFile::Values values;
  ASSERT_EQ(PrefFile::read(PrefBackups::slotPath(path, 1), values), "");
  EXPECT_EQ(values["n"], "1");
  EXPECT_FALSE(std::filesystem::exists(PrefBackups::slotPath(path, 2)));

  PrefStore store;
  store.setBackupInterval(std::chrono::seconds(0));
  store.open(path);
  for (const char* n : {"3", "4", "5", "6"}) store.set("n", n);
  // The slots run from newest to oldest: slot 1 holds 6, slot 2 holds 5 and slot 3 holds 4.
  // Anything older has dropped out, and a fourth slot is never made.
  for (int slot = 1; slot <= 3; ++slot) {
    ASSERT_EQ(PrefFile::read(PrefBackups::slotPath(path, slot), values), "");
    EXPECT_EQ(values["n"], std::to_string(7 - slot));
  }
  EXPECT_FALSE(std::filesystem::exists(PrefBackups::slotPath(path, 4)));
}

// A full disk, made by a file size limit in a child process: saves fail with one log line, play goes on
// in memory, the next save after space is back writes everything, and the file is never damaged.
TEST(PrefStoreTest, AFullDiskLogsOnceAndTheNextSaveWritesEverything) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    PrefStore store;
    store.open(path);
    store.set("PlayerGold", "1");
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    PrefStore store;
    store.open(path);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard one keeps its value, so the process may raise the
    // soft limit again later.
    const rlimit full{1, limit.rlim_max};
    // The log goes to a pipe, which no file size limit stops.
    int logPipe[2];
    if (pipe(logPipe) != 0) _exit(8);
    dup2(logPipe[1], STDOUT_FILENO);
    setrlimit(RLIMIT_FSIZE, &full);
    for (int i = 0; i < 5; ++i) {
      // Each pass commits as save goes out of scope, which makes five failing saves that may log
      // only one line between them.
      PrefStore::Transaction save(store);
      store.set("PlayerGold", std::to_string(100 + i));
      store.set("PlayerBuildCount", std::to_string(i));
    }
    const bool unsavedWhileFull = !store.isSaved() && store.get("PlayerGold") == "104";
    setrlimit(RLIMIT_FSIZE, &limit);
    // A single new value, but this commit must also bring the 104 and 4 that could not be written
    // before.
    store.set("PlayerDiamon", "7");
    std::fflush(stdout);
    // Both write ends of the pipe are closed before it is read. If nothing was logged, read then
    // returns 0 instead of waiting forever.
    close(STDOUT_FILENO);
    close(logPipe[1]);
    std::string log(65536, '\0');
    // A failed read returns -1, which is turned into an empty log and so counts as not logged
    // once.
    log.resize(static_cast<size_t>(std::max<ssize_t>(0, read(logPipe[0], log.data(), log.size()))));
    const bool loggedOnce = countOf(log, "PrefStore: cannot save") == 1 && countOf(log, "works again") == 1;
    // Each failed check sets its own bit, so the code can name several: 5 means saved while full
    // and not saved after. _exit keeps the child from running the rest of the tests.
    _exit((unsavedWhileFull ? 0 : 1) | (loggedOnce ? 0 : 2) | (store.isSaved() ? 0 : 4));
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The exit code has a meaning only if the child ended by itself and was not killed by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved while full, 2: not logged once, 4: not saved after, 8: no pipe";
  PrefStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_FALSE(hasAsideCopy(dir));
  EXPECT_EQ(store.get("PlayerGold"), "104");
  EXPECT_EQ(store.get("PlayerBuildCount"), "4");
  EXPECT_EQ(store.get("PlayerDiamon"), "7");
}

bool hasPrefsTable(const std::string& path) {
  sqlite3* db = nullptr;
  // Read-only mode does not create a missing file, so asking cannot change the answer.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const bool has = db && PrefFile::hasTable(db);
  sqlite3_close(db);
  return has;
}

// A new file costs no commit until something is stored: its table comes with the first save, and goes with
// it when that save fails, so the next one makes it again.
TEST(PrefStoreTest, ANewFileGetsItsTableWithItsFirstSaveEvenAfterThatOneFailed) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    PrefStore store;
    ASSERT_TRUE(store.open(path));
    store.remove("absent");  // nothing to store: the file stays as new
    { PrefStore::Transaction nothing(store); }
    EXPECT_TRUE(store.isSaved());
  }
  // Neither removing an absent key nor an empty Transaction may have made the table.
  EXPECT_FALSE(hasPrefsTable(path));
  {
    // Before any save, an export is still a whole (empty) store.
    PrefStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_EQ(store.exportTo(dir.file("empty-export.sqlite3")), "");
    // Filled beforehand so that the check for empty proves that read() cleared the old content.
    PrefFile::Values values{{"x", "y"}};
    EXPECT_EQ(PrefFile::read(dir.file("empty-export.sqlite3"), values), "");
    EXPECT_TRUE(values.empty());
  }
  // The child has to begin with no file at all, so that its failing save is the very first one.
  std::filesystem::remove(path);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(8);
    PrefStore store;
    store.open(path);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Room to begin the first commit (a limit of one byte fails it before the table is made) but not to end it.
    const rlimit full{4096, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    store.set("PlayerGold", "5");
    const bool failed = !store.isSaved();
    setrlimit(RLIMIT_FSIZE, &limit);
    // Has to make the table again and write both values, the 5 from the failed save and this 2.
    store.set("PlayerDiamon", "2");
    _exit((failed ? 0 : 1) | (store.isSaved() ? 0 : 2));
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved on a full disk, 2: not saved after, 8: no /dev/null";
  PrefStore store;
  ASSERT_TRUE(store.open(path));
  EXPECT_FALSE(hasAsideCopy(dir));
  EXPECT_EQ(store.all(), (PrefStore::Values{{"PlayerDiamon", "2"}, {"PlayerGold", "5"}}));
}

TEST(PrefStoreTest, ExportThenImportGivesTheSameStoreAndABadFileChangesNothing) {
  TempDir dir;
  PrefStore source;
  source.open(dir.file("a/prefs.sqlite3"));
  source.set("PlayerGold", "12.5");
  source.set("GameSceneIndex", "3");
  ASSERT_EQ(source.exportTo(dir.file("export.sqlite3")), "");

  PrefStore target;
  target.open(dir.file("b/prefs.sqlite3"));
  target.set("PlayerGold", "1");
  std::ofstream(dir.file("junk.sqlite3"), std::ios::binary) << "not a save";
  // A valid database whose prefs is a view: it opens without trouble and must be refused for its
  // structure.
  runSql(dir.file("view.sqlite3"), "CREATE TABLE t(key, value); CREATE VIEW prefs AS SELECT * FROM t");
  EXPECT_NE(target.importFrom(dir.file("junk.sqlite3")), "");
  EXPECT_NE(target.importFrom(dir.file("view.sqlite3")).find("prefs is a view"), std::string::npos);
  EXPECT_NE(target.importFrom(dir.file("missing.sqlite3")).find("no such file"), std::string::npos);
  // The check sees the values before they are taken over. A text returned from it refuses the
  // import and becomes the end of the error message, after the path; an empty one lets it through.
  const auto refuse = [](const PrefStore::Values& values) {
    return values.at("PlayerGold") == "12.5" ? std::string("PlayerGold out of range") : std::string();
  };
  EXPECT_EQ(target.importFrom(dir.file("export.sqlite3"), refuse), dir.file("export.sqlite3") + ": PlayerGold out of range");
  // After four refused imports the target still holds its own value.
  EXPECT_EQ(target.get("PlayerGold"), "1");

  ASSERT_EQ(target.importFrom(dir.file("export.sqlite3")), "");
  // The whole maps are compared, so the import must replace the old content and not merely add to
  // it.
  EXPECT_EQ(target.all(), source.all());
  target.close();
  ASSERT_TRUE(target.open(dir.file("b/prefs.sqlite3")));
  EXPECT_EQ(target.all(), source.all());
  // What the import replaced is kept as the newest backup.
  PrefFile::Values replaced;
  ASSERT_EQ(PrefFile::read(PrefBackups::slotPath(dir.file("b/prefs.sqlite3"), 1), replaced), "");
  EXPECT_EQ(replaced["PlayerGold"], "1");
}
}  // namespace
