/*
 * Checks how ResourcesTools turns a key into a package path through Catalogue.json and then loads
 * and caches the prefab or sprite found there. The fixture points Resources at a temporary package
 * holding a copy of the catalogue, and tests add just the assets they need or replace the
 * catalogue with a damaged one. The path tables and loaded assets are shared by the whole process
 * and are filled on first use. The cache must therefore be cleared around each test and after a
 * catalogue that was already read is changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "core/ResourcesTools.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {
using TestSupport::TempDir;

class ResourcesToolsTest : public ::testing::Test {
 protected:
  // The root is set before the cache is cleared, so the next lookup reads the copied catalogue. It
  // is not read here, which lets a test replace the file before its first call.
  void SetUp() override {
    previousRoot = Resources::root();
    TestSupport::copyCatalogue(dir.path());
    Resources::setRoot(dir.path().string());
    ResourcesTools::clearCache();
  }
  void TearDown() override {
    ResourcesTools::clearCache();
    Resources::setRoot(previousRoot);
  }
  // Parent folders are made on demand, and binary mode keeps line ends as given, which the image
  // bytes need. The returned path lets a test delete the file again.
  std::filesystem::path write(const std::string& relative, const std::string& content) {
    const auto full = dir.path() / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << content;
    return full;
  }
  // A one-pixel image (portable pixmap; the image reader recognises it by its content).
  std::filesystem::path writeImage(const std::string& path) {
    // The header gives width, height and the largest sample value, and three bytes for red, green
    // and blue follow. None of them may be zero here, because the literal is appended as a C
    // string and would end there.
    return write(path + ".png", std::string("P6\n1 1\n255\n") + "\x10\x20\x30");
  }
  // Log output written while `action` runs.
  template <class Action>
  std::string logOf(Action action) {
    // Failure messages of GoogleTest also go to stdout, so a failed check inside `action` ends up
    // in the returned text, though it still fails the test.
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
  }
  TempDir dir;
  std::string previousRoot;
};

// Runs against the copied catalogue, so adding or removing an entry there means changing these
// counts. A key missing from a table makes at() throw, which GoogleTest reports as a failure.
TEST_F(ResourcesToolsTest, TablesHoldEveryKeyAtItsPackagedPath) {
  EXPECT_EQ(ResourcesTools::prefabPaths().size(), 105u);
  EXPECT_EQ(ResourcesTools::spritePaths().size(), 78u);
  const std::pair<const char*, const char*> prefabs[] = {
      {"Locomotive10", "Prefabs/Train/Locomotive10"}, {"Cabin0", "Prefabs/Train/Cabin0"},
      {"SmashMiddle", "Prefabs/SmashMiddle"},         {"Region0-1", "Prefabs/Region0-1"},
      {"Region2-7", "Prefabs/Region2-7"},             {"Build0-1", "Prefabs/Build0-1"},
      {"Build10-4", "Prefabs/Build10-4"},             {"GoldText", "Prefabs/GoldText"},
      {"UIGoldText", "Prefabs/UI/GoldText"},          {"UIBuildQueueIcon", "Prefabs/UI/BuildQueueIcon"},
      {"UIResourcesAnimtion", "Prefabs/UI/ResourcesAnimtion"}, {"UIHelpDialog", "Prefabs/UI/HelpDialog"}};
  for (const auto& [key, path] : prefabs) EXPECT_EQ(ResourcesTools::prefabPaths().at(key), path) << key;
  // These keys lie just outside the ranges in use: Build10-4 exists, but Build11-1 and Build1-5 do
  // not. Ranges differ between groups, as Region2-7 is a key while Region1-6 is not.
  for (const char* absent : {"Region1-6", "Region3-1", "Build11-1", "Build1-5", "Locomotive0", "Untagged"})
    EXPECT_FALSE(ResourcesTools::hasPrefab(absent)) << absent;
  const std::pair<const char*, const char*> sprites[] = {
      {"Resources0", "Images/resources_0"},
      {"Resources10", "Images/resources_10"},
      {"BuildIcon0-1", "Images/build_icon_0_1"},
      {"BuildIcon10-4", "Images/build_icon_10_4"},
      {"BuildIconLock5-1", "Images/build_icon_5_1_lock"},
      {"ButtonEvolve", "Images/button_evolve"},
      {"UpgradeBuildFillEvolve", "Images/upgrade_build_fill_evolve"},
      {"Button", "Images/button"},
      {"OffVibrate", "Images/off_vibrate"},
      {"BuildBar5", "Images/build_bar_5"}};
  for (const auto& [key, path] : sprites) EXPECT_EQ(ResourcesTools::spritePaths().at(key), path) << key;
  EXPECT_EQ(ResourcesTools::spritePaths().count("BuildIconLock6-1"), 0u);
}

TEST_F(ResourcesToolsTest, SpritesLoadOnceAndStayCached) {
  const auto file = writeImage("Images/build_icon_6_1");
  const auto first = ResourcesTools::getBuildIconSprite(6, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->path, "Images/build_icon_6_1");
  // The second byte of the pixel is its green sample, 0x20 in the image written above, so the
  // file's content was really decoded.
  EXPECT_EQ(first->pixels()[1], 0x20);
  std::filesystem::remove(file);  // a second read of the package would now fail
  EXPECT_EQ(ResourcesTools::getBuildIconSprite(6, 1), first);
  // The icon getter and the plain key reach the same cache entry, so ids 6 and 1 must form exactly
  // "BuildIcon6-1".
  EXPECT_EQ(ResourcesTools::getSprite("BuildIcon6-1"), first);
}

TEST_F(ResourcesToolsTest, IconKeysFollowTheirIds) {
  writeImage("Images/build_icon_3_1_lock");
  writeImage("Images/resources_4");
  writeImage("Images/build_icon_2_3");
  // The sprites load while this array is being filled, so the images have to be written first.
  // Lock icons exist for grade 1 alone: asking for 7 still gives the image ending in 3_1_lock.
  const std::pair<ResourcesTools::SpriteRef, const char*> cases[] = {
      {ResourcesTools::getBuildLockIconSprite(3, 7), "Images/build_icon_3_1_lock"},
      {ResourcesTools::getBuildLockIconSprite(3, 1), "Images/build_icon_3_1_lock"},
      {ResourcesTools::getResourcesIconSprite(4), "Images/resources_4"},
      {ResourcesTools::getBuildIconSprite(2, 3), "Images/build_icon_2_3"}};
  for (const auto& [sprite, path] : cases) {
    ASSERT_TRUE(sprite) << path;
    EXPECT_EQ(sprite->path, path);
  }
}

// An unknown key and a missing asset both answer none, but only the second is logged, with its key
// and path.
TEST_F(ResourcesToolsTest, MissingAssetsAnswerNoneAndRetryLater) {
  std::string log = logOf([] { EXPECT_FALSE(ResourcesTools::getPrefab("Untagged")); });
  EXPECT_EQ(log.find("loadPrefab"), std::string::npos) << log;

  log = logOf([] { EXPECT_FALSE(ResourcesTools::getPrefab("Region1-1")); });
  EXPECT_NE(log.find("loadPrefab error not find:Region1-1 path:Prefabs/Region1-1"), std::string::npos) << log;
  log = logOf([] { EXPECT_FALSE(ResourcesTools::getSprite("OnSound")); });
  EXPECT_NE(log.find("loadSprite error not find:OnSound path:Images/on_sound"), std::string::npos) << log;

  // Nothing was cached for the failure: once the asset exists it loads.
  write("Prefabs/Region1-1.json", R"({"name": "Region1-1", "children": [{"name": "Left"}]})");
  const Template region = ResourcesTools::getPrefab("Region1-1");
  ASSERT_TRUE(region);
  EXPECT_NE(region->find("Left"), nullptr);
  EXPECT_EQ(ResourcesTools::getPrefab("Region1-1"), region);

  write("Prefabs/UI/Gift.json", R"({"name": "Gift"})");
  ASSERT_TRUE(ResourcesTools::getPrefab("UIGift"));
  // The name comes from the document itself, so it is "Gift" although the key carries the UI
  // prefix.
  EXPECT_EQ(ResourcesTools::getPrefab("UIGift")->name(), "Gift");
}

// A catalogue that cannot be read leaves both tables empty: one log line, and every key answers none, even
// where the asset itself is there.
TEST_F(ResourcesToolsTest, ADamagedCatalogueLeavesEveryKeyAnsweringNone) {
  write("Prefabs/Region1-1.json", R"({"name": "Region1-1"})");
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "Catalogue: the document is missing"},
      {"{\"prefabs\": {", "Catalogue: the document is not a JSON object"},
      {"[\"prefabs\"]", "Catalogue: the document is not a JSON object"},
      {R"({"prefabs": {"regions": {"Region1-1": "Prefabs/Region1-1"}}})", "Catalogue: \"sprites\" is not an object"},
      {R"({"prefabs": ["Region1-1"], "sprites": {}})", "Catalogue: \"prefabs\" is not an object"}};
  for (const auto& [content, error] : cases) {
    if (content)
      write("Catalogue.json", content);
    else
      std::filesystem::remove(dir.path() / "Catalogue.json");
    // Makes the next call read the changed catalogue. The read happens inside logOf, at
    // catalogueLoaded(), which is why its message is captured there.
    ResourcesTools::clearCache();
    const std::string log = logOf([] { EXPECT_FALSE(ResourcesTools::catalogueLoaded()); });
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the message open.
    EXPECT_EQ(log.rfind(std::string("ResourcesTools: ") + error, 0), 0u) << log;
    EXPECT_EQ(ResourcesTools::catalogueError().rfind(error, 0), 0u) << ResourcesTools::catalogueError();
    EXPECT_TRUE(ResourcesTools::prefabPaths().empty()) << error;
    EXPECT_TRUE(ResourcesTools::spritePaths().empty()) << error;
    const std::string quiet = logOf([] {
      EXPECT_FALSE(ResourcesTools::getPrefab("Region1-1"));
      EXPECT_FALSE(ResourcesTools::getBuildIconSprite(1, 1));
    });
    EXPECT_EQ(quiet, "") << "the catalogue's failure is logged once";
  }
}

// One damaged entry or group leaves out only its own keys; a key named twice keeps its first path.
TEST_F(ResourcesToolsTest, ADamagedEntryLeavesOutOnlyItsKey) {
  // First means first in the document. "markers" follows "regions" in the text but precedes it in
  // the alphabet, so a reader that sorted the groups would keep "Prefabs/Elsewhere" for Region1-2
  // and fail here.
  write("Catalogue.json", R"({"prefabs": {"regions": {"Region1-1": 5, "Region1-2": "Prefabs/Region1-2", "Region1-3": ""},
                                           "sites": ["Build1-1"],
                                           "markers": {"Region1-2": "Prefabs/Elsewhere", "GoldUp": "Prefabs/GoldUp"}},
                              "sprites": {"buttons": {"Button": "Images/button"}}})");
  const std::string log = logOf([] { EXPECT_TRUE(ResourcesTools::catalogueLoaded()); });
  EXPECT_NE(log.find("Catalogue: prefabs/regions/Region1-1 is not a package path"), std::string::npos) << log;
  EXPECT_NE(log.find("Catalogue: prefabs/regions/Region1-3 is not a package path"), std::string::npos) << log;
  EXPECT_NE(log.find("Catalogue: prefabs/sites is not an object"), std::string::npos) << log;
  EXPECT_NE(log.find("Catalogue: prefabs/markers/Region1-2 repeats a key"), std::string::npos) << log;
  const ResourcesTools::PathTable prefabs{{"GoldUp", "Prefabs/GoldUp"}, {"Region1-2", "Prefabs/Region1-2"}};
  // Comparing the whole table also shows that no damaged entry slipped in under another key.
  EXPECT_EQ(ResourcesTools::prefabPaths(), prefabs);
  EXPECT_EQ(ResourcesTools::spritePaths().at("Button"), "Images/button");
  EXPECT_FALSE(ResourcesTools::getPrefab("Region1-1"));
}
}  // namespace
