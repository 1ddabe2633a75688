#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/PrefStore.h"

namespace {
using TestSupport::TempDir;

TEST(PrefStoreTest, ValuesSurviveReopenAndLandInThePlainTable) {
  TempDir dir;
  const std::string path = dir.file("sub/prefs.sqlite3");
  {
    PrefStore store;
    ASSERT_TRUE(store.open(path));
    store.set("PlayerGold", "12.5");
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
    PrefStore::Transaction save(store);
    store.set("GameSceneIndex", "3");
    store.set("PlayerGold", "100");
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefStore store;
    store.open(path);
    PrefStore::Transaction save(store);
    store.set("GameSceneIndex", "4");
    store.set("PlayerGold", "250");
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
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    asideKept |= entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
  EXPECT_TRUE(asideKept);
}

TEST(PrefStoreTest, UnusablePathKeepsWorkingInMemory) {
  TempDir dir;
  std::ofstream(dir.file("file")) << "x";
  PrefStore store;
  EXPECT_FALSE(store.open(dir.file("file/prefs.sqlite3")));
  store.set("k", "v");
  EXPECT_EQ(store.get("k"), "v");
}
}  // namespace
