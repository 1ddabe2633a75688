/*
 * Checks that progress outlives a damaged store, a first start and a move to another directory.
 * Games are compared by their dumps: kPlay makes progress, then kLook runs on each store with the
 * same arguments, so seed, clock and frame count agree and a difference in the dumps points to the
 * stores. The store, its backup and the save journal are also read directly from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/PrefBackups.h"
#include "engine/PrefFile.h"

namespace {
namespace fs = std::filesystem;
using TestSupport::TempDir;

// The first lesson would cover the quick-build slot.
const std::vector<std::string> kArgs = {"--seed", "5", "--clock", "1800000000", "--tutorial", "off"};
// Orders two buildings from the main screen (each order saves) and lets the first site get going.
const char* kPlay = "frames 60\npress Main/Bottom/BuildList/Item1\nframes 30\npress Main/Bottom/BuildList/Item1\n"
                    "frames 300\nquit\n";
const char* kLook = "frames 3\ndump\nquit\n";

// Runs the binary on the save in dataDir; the flag decides whether file is written (export) or
// read (import).
TestSupport::RunResult transfer(const std::string& flag, const std::string& file, const std::string& dataDir) {
  return TestSupport::runCommand(std::string("'") + TRACKFALL_BINARY + "' --assets '" + TRACKFALL_ASSET_DIR +
                                 "' --data-dir '" + dataDir + "' " + flag +
                                 " '" + file + "'");
}

TEST(SaveBackupTest, ADamagedStoreAtStartIsRestoredFromTheNewestBackup) {
  TempDir data;
  const std::string store = data.file("prefs.sqlite3");
  ASSERT_EQ(TestSupport::runGame(kPlay, kArgs, data.path().string()).exitCode, 0);
  // A second run's first save is the backup the damage below falls back on.
  const auto second = TestSupport::runGame(kPlay, kArgs, data.path().string());
  ASSERT_EQ(second.exitCode, 0) << second.output;
  ASSERT_TRUE(fs::exists(store + ".backup1"));

  // The same backup as the whole store of a fresh directory shows what the restore must give.
  TempDir reference;
  // The copy takes the name the game opens, in a directory of its own, so looking at it leaves the
  // store and backups under test untouched.
  fs::copy_file(store + ".backup1", reference.file("prefs.sqlite3"));
  const auto expected = TestSupport::runGame(kLook, kArgs, reference.path().string());
  ASSERT_EQ(expected.dumps.size(), 1u) << expected.output;
  // Two games without progress could look alike even if the restore had failed, so the backup must
  // hold at least one building.
  EXPECT_GT(expected.dumps[0]["Player"]["mBuildCount"].get<int>(), 0) << "the backup holds no progress";

  // Truncating replaces the whole store, not just its start. The temporary stream closes at the
  // end of the statement, so the bytes are written before the game starts.
  std::ofstream(store, std::ios::binary | std::ios::trunc) << std::string(5000, '\x17');
  const auto restored = TestSupport::runGame(kLook, kArgs, data.path().string());
  ASSERT_EQ(restored.dumps.size(), 1u) << restored.output;
  EXPECT_NE(restored.output.find("PrefStore: damaged save " + store), std::string::npos) << restored.output;
  EXPECT_NE(restored.output.find("restored from backup " + store + ".backup1"), std::string::npos) << restored.output;
  EXPECT_EQ(restored.dumps[0], expected.dumps[0]);
  // The damaged file must still be there under a new name. Only the start of that name is
  // compared, since what follows the dash isn't fixed here.
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(data.path()))
    keptAside |= entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
  EXPECT_TRUE(keptAside);
}

// Each commit costs the disk several syncs; a new player's first frame waits for every one of them.
TEST(SaveBackupTest, ANewPlayersStartUpIsStoredInOneCommitAndBackedUpWhole) {
  // The journal goes to a second directory, which keeps it out of the game's data.
  TempDir data, files;
  std::vector<std::string> args = kArgs;
  args.insert(args.end(), {"--save-journal", files.file("journal")});
  const auto run = TestSupport::runGame("frames 2\nquit\n", args, data.path().string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream journal(files.file("journal"));
  std::vector<nlohmann::json> commits;
  // Each journal line is one commit, written as a JSON object of the stored keys, so the number of
  // lines is the number of commits.
  for (std::string line; std::getline(journal, line);) commits.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(commits.size(), 1u);
  for (const char* key : {"game_first_star", "SpeedUpDate", "GiftDroneDate", "SoundMute", "VibrateOn"})
    EXPECT_TRUE(commits[0].contains(key)) << key;
  for (const std::string& file : {data.file("prefs.sqlite3"), PrefBackups::slotPath(data.file("prefs.sqlite3"), 1)}) {
    PrefFile::Values values;
    ASSERT_EQ(PrefFile::read(file, values), "") << file;
    // Compares all the values at once: a key that is missing, extra or different in either the
    // store or its first backup fails.
    EXPECT_EQ(nlohmann::json(values), commits[0]) << file;
  }
}

TEST(SaveBackupTest, ExportToAFreshDirectoryAndImportGivesTheSameGameAndABadFileChangesNothing) {
  TempDir played, fresh, files;
  ASSERT_EQ(TestSupport::runGame(kPlay, kArgs, played.path().string()).exitCode, 0);
  const std::string exported = files.file("save.sqlite3");
  const auto out = transfer("--export-save", exported, played.path().string());
  ASSERT_EQ(out.exitCode, 0) << out.output;

  const auto in = transfer("--import-save", exported, fresh.path().string());
  ASSERT_EQ(in.exitCode, 0) << in.output;
  // The played directory is looked at only after the export, so this run can't affect what was
  // exported.
  const auto original = TestSupport::runGame(kLook, kArgs, played.path().string());
  const auto imported = TestSupport::runGame(kLook, kArgs, fresh.path().string());
  ASSERT_EQ(original.dumps.size(), 1u) << original.output;
  ASSERT_EQ(imported.dumps.size(), 1u) << imported.output;
  EXPECT_EQ(imported.dumps[0], original.dumps[0]);

  std::ofstream(files.file("junk.sqlite3"), std::ios::binary) << "this is no save";
  const auto bad = transfer("--import-save", files.file("junk.sqlite3"), fresh.path().string());
  // A refused import must fail with code 1, name the file and say that nothing changed; the run
  // below checks that claim against the store.
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.output.find("import failed: " + files.file("junk.sqlite3")), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("nothing was changed"), std::string::npos) << bad.output;
  const auto after = TestSupport::runGame(kLook, kArgs, fresh.path().string());
  ASSERT_EQ(after.dumps.size(), 1u) << after.output;
  // The fresh directory still holds the game imported earlier, so it must match the original even
  // after the refused import and a look in between.
  EXPECT_EQ(after.dumps[0], original.dumps[0]);
}
}  // namespace
