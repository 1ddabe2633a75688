/*
 * Writes BuildData.txt and Global.json into a temporary resource root, lets Config load them, and
 * checks the tables, the static GLOBAL_ values and the error text that come out. DocumentSpec
 * generates a valid BuildData text in which a test replaces one part at a time. The fixture's load
 * writes both documents and then calls Config's own load. Config, GameFlags::DEMO and the resource
 * root are shared by the whole process, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/GameFlags.h"
#include "engine/Resources.h"

namespace {
using TestSupport::TempDir;

// A BuildData document: scenes, `kinds` resource and building kinds, `maxLevel` level rows per kind.
// Row `level` of kind k reads level,price,qA,qB,produced with price = 100 * k + level.
struct DocumentSpec {
  int kinds = 10;
  int maxLevel = 4;
  // The three fields are regionId, regionType and buildType. Scenes are looked up by their place
  // counted from zero, so the entry "2,7,4" is scene 2 only because it comes third.
  std::string scenes = "1,1,1;1,2,3;2,7,4;2,1,2";
  // A test may replace this to change single rows. The returned text goes into the document
  // unchecked, which is how the damaged documents below are made.
  std::function<std::string(int kind, int level)> row = [](int kind, int level) {
    return std::to_string(level) + "," + std::to_string(100 * kind + level) + ",2,3,1";
  };
  // Joins the sections with '|': scenes are section 0, resources 1, buildings 2, and the levels of
  // kind k are section k + 2. Kind 4 is therefore section 6 and, with ten kinds, the last section
  // is 12; the expected error texts rely on these numbers.
  std::string build() const {
    std::string resources, buildings, levels;
    for (int k = 1; k <= kinds; ++k) {
      // A resource entry is id and nameTextId; kind 2 gives "2,12".
      resources += (k > 1 ? ";" : "") + std::to_string(k) + "," + std::to_string(10 + k);
      // A building entry is id, nameTextId, gold and maxLevel; kind 3 gives "3,3,15.5,4".
      buildings += (k > 1 ? ";" : "") + std::to_string(k) + "," + std::to_string(k) + "," + std::to_string(5 * k) +
                   ".5," + std::to_string(maxLevel);
      // The separator goes in front of every kind's rows, the first included, so the levels can be
      // appended straight to the buildings at the end.
      levels += "|";
      for (int level = 1; level <= maxLevel; ++level) levels += (level > 1 ? ";" : "") + row(k, level);
    }
    return scenes + "|" + resources + "|" + buildings + levels;
  }
};

// Mixes plain numbers with numeric strings, so that one load covers both ways of writing a value.
const char* kGlobal = R"({"build_bonus_rate": 1.05, "gold_in_lvup_rate": "1.1", "gold_in_evo_rate": 2,
  "plane_bonus_rate": 3, "big_box_rate": 4, "build_time": 60, "build_speed_max": 100, "build_speed_min": 75,
  "small_box_rate": 5, "small_box_percent": 0.25, "drone_count": 6, "drone_interval": "600",
  "speed_up_count": 3, "speed_up_time": "30", "speed_up_interval": 300.0})";

class ConfigTest : public ::testing::Test {
 protected:
  // The old root has to be read before setRoot replaces it, or TearDown would have nothing to
  // return to.
  void SetUp() override {
    previousRoot = Resources::root();
    TestSupport::copyCatalogue(dir.path());
    Resources::setRoot(dir.path().string());
  }
  // DEMO goes back to true because a test may end with it false, and a later one would then count
  // ten building kinds instead of five.
  void TearDown() override {
    Config::getInstance().reset();
    GameFlags::DEMO = true;
    Resources::setRoot(previousRoot);
  }
  // Binary mode keeps the line breaks exactly as given on every platform. The stream is a
  // temporary that closes at the end of the statement, so the text is on disk before a load reads
  // it.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / name, std::ios::binary) << text;
  }
  // Returns what Config's load returns; after a failure the reason is in loadError(). Both
  // documents are written each time, so nothing from an earlier call remains.
  bool load(const std::string& buildData, const std::string& global = kGlobal) {
    write("BuildData.txt", buildData);
    write("Global.json", global);
    return Config::getInstance().load();
  }
  TempDir dir;
  std::string previousRoot;
};

// A kind consumes the products of the two kinds before it: qA belongs to kind id - 2 and qB to id
// - 1. Kind 7 with "30,12" needs 30 of resource 5 and 12 of resource 6, and produces resource 7.
TEST_F(ConfigTest, LevelRequirementsFollowTheKindId) {
  DocumentSpec spec;
  spec.row = [](int kind, int level) {
    if (kind == 7 && level == 4) return std::string("4,2500.5,30,12,6");
    // Kind 2 has only kind 1 before it, so qB = 5 is its single requirement. The 99 in qA has no
    // resource to refer to and must not turn up in the list.
    if (kind == 2 && level == 1) return std::string("1,100,99,5,3");
    return std::to_string(level) + "," + std::to_string(100 * kind + level) + ",2,3,1";
  };
  // The reference can be taken before loading, since load fills this same single instance.
  const Config& config = Config::getInstance();
  ASSERT_TRUE(load(spec.build())) << config.loadError();

  const Config::BuildLevelData& seven = config.getBuildLevel(7, 4);
  EXPECT_EQ(seven.level, 4);
  EXPECT_DOUBLE_EQ(seven.price, 2500.5);
  ASSERT_EQ(seven.requiresList.size(), 2u);
  EXPECT_EQ(seven.requiresList[0].resourcesId, 5);
  EXPECT_EQ(seven.requiresList[0].resourcesQuantity, 30);
  EXPECT_EQ(seven.requiresList[1].resourcesId, 6);
  EXPECT_EQ(seven.requiresList[1].resourcesQuantity, 12);
  EXPECT_EQ(seven.producesResourcesId, 7);
  EXPECT_EQ(seven.producesResourcesQuantity, 6);
  EXPECT_EQ(seven.toString(),
            "level:4 price:2500.5 requires:0=resourcesId:5 resourcesQuantity:30 requires:1=resourcesId:6 "
            "resourcesQuantity:12 producesResourcesId:7 producesResourcesQuantity:6");

  const Config::BuildLevelData& two = config.getBuildLevel(2, 1);
  ASSERT_EQ(two.requiresList.size(), 1u);
  EXPECT_EQ(two.requiresList[0].resourcesId, 1);
  EXPECT_EQ(two.requiresList[0].resourcesQuantity, 5);
  EXPECT_EQ(two.producesResourcesQuantity, 3);
  // Kind 1 has no kind before it, so the quantities 2 and 3 in its rows are ignored and the list
  // stays empty.
  for (int level = 1; level <= 4; ++level) EXPECT_TRUE(config.getBuildLevel(1, level).requiresList.empty());
}

TEST_F(ConfigTest, TablesAreKeyedByIdAndScenesByPosition) {
  const Config& config = Config::getInstance();
  ASSERT_TRUE(load(DocumentSpec{}.build())) << config.loadError();
  EXPECT_EQ(config.getSceneCount(), 4);
  EXPECT_EQ(config.getScene(2).toString(), "regionId:2 regionType:7 buildType:4");
  // Position 1 is the second entry, "1,2,3", although its regionId is 1 as well.
  EXPECT_EQ(config.getScene(1).regionType, 2);
  EXPECT_EQ(config.getResourcesCount(), 10);
  EXPECT_EQ(config.getBuild(3).toString(), "id:3 nameTextId:3 gold:15.5 maxLevel:4");
  EXPECT_EQ(config.getBuild(10).maxLevel, 4);
  // The struct holds the text id before the id, the reverse of the document's order, so {12, 2}
  // prints as id 2.
  EXPECT_EQ((Config::ResourcesData{12, 2}).toString(), "id:2 nameTextId:12");
}

TEST_F(ConfigTest, DemoLimitsTheKindsInPlayButLoadsThemAll) {
  const Config& config = Config::getInstance();
  ASSERT_TRUE(load(DocumentSpec{}.build())) << config.loadError();
  // The flag changes after the load and the count follows it at once, so it is applied when the
  // count is asked for. Kind 10 stays readable in the demo, with price 100 * 10 + 4 = 1004.
  GameFlags::DEMO = true;
  EXPECT_EQ(config.getBuildCount(), 5);
  EXPECT_DOUBLE_EQ(config.getBuildLevel(10, 4).price, 1004);
  GameFlags::DEMO = false;
  EXPECT_EQ(config.getBuildCount(), 10);
}

TEST_F(ConfigTest, SpacesAndLineBreaksAroundNumbersAreTolerated) {
  // Two kinds, the first with two levels and the second with one. Blanks stand before and after
  // numbers, and line breaks follow ';', precede '|' and end the document.
  const std::string document =
      "1, 1, 1;\n 1,2,3\n|1,11 ;2,12|1,1,10,2;\n2,2,20.5,1|1,10,0,0,1;\n2, 20 ,0,0,1\n|1,30,0,4,2\n";
  ASSERT_TRUE(load(document)) << Config::getInstance().loadError();
  EXPECT_DOUBLE_EQ(Config::getInstance().getBuild(2).gold, 20.5);
  EXPECT_EQ(Config::getInstance().getBuildLevel(2, 1).requiresList[0].resourcesQuantity, 4);
}

TEST_F(ConfigTest, GlobalValuesReadNumbersAndNumericStrings) {
  ASSERT_TRUE(load(DocumentSpec{}.build())) << Config::getInstance().loadError();
  EXPECT_DOUBLE_EQ(Config::GLOBAL_BUILD_BONUS_RATE, 1.05);
  EXPECT_DOUBLE_EQ(Config::GLOBAL_GOLD_IN_LVUP_RATE, 1.1);
  EXPECT_DOUBLE_EQ(Config::GLOBAL_GOLD_IN_EVO_RATE, 2);
  EXPECT_DOUBLE_EQ(Config::GLOBAL_PLANE_BOUNS_RATE, 3);
  EXPECT_DOUBLE_EQ(Config::GLOBAL_BIG_BOX_RATE, 4);
  EXPECT_DOUBLE_EQ(Config::GLOBAL_BUILD_TIME, 60);
  EXPECT_EQ(Config::GLOBAL_BUILD_SPEED_MAX, 100);
  EXPECT_EQ(Config::GLOBAL_BUILD_SPEED_MIN, 75);
  EXPECT_DOUBLE_EQ(Config::GLOBAL_SMALL_BOX_RATE, 5);
  EXPECT_DOUBLE_EQ(Config::GLOBAL_SMALL_BOX_PERCENT, 0.25);
  EXPECT_EQ(Config::GLOBAL_DRONE_COUNT, 6);
  EXPECT_EQ(Config::GLOBAL_DRONE_INTERVAL, 600);
  EXPECT_EQ(Config::GLOBAL_SPEED_UP_COUNT, 3);
  EXPECT_EQ(Config::GLOBAL_SPEED_UP_TIME, 30);
  EXPECT_EQ(Config::GLOBAL_SPEED_UP_INTERVAL, 300);

  // The string "30" and the number 30 are the same value; an absent key is 0.
  ASSERT_TRUE(load(DocumentSpec{}.build(), R"({"speed_up_time": 30})"));
  EXPECT_EQ(Config::GLOBAL_SPEED_UP_TIME, 30);
  // The load before this one left 60 here, so 0 shows that a load overwrites the values of absent
  // keys too instead of keeping the old ones.
  EXPECT_DOUBLE_EQ(Config::GLOBAL_BUILD_TIME, 0);
  EXPECT_EQ(Config::GLOBAL_DRONE_COUNT, 0);
}

TEST_F(ConfigTest, DamagedDocumentsFailNamingTheDocumentAndEntry) {
  const std::string good = DocumentSpec{}.build();
  DocumentSpec missingRow;
  missingRow.row = [](int kind, int level) {
    // Level 5 takes the place of level 2, so the number of rows is still right and only the level
    // numbers can reveal the gap.
    return kind == 3 && level == 2 ? std::string("5,1,1,1,1") : std::to_string(level) + ",10,1,1,1";
  };
  DocumentSpec badNumber;
  badNumber.row = [](int kind, int level) {
    // Kind 4 is section 6, level 3 is its entry 2, and "ten" is field 1: sections, entries and
    // fields all count from zero in the messages.
    return kind == 4 && level == 3 ? std::string("3,ten,1,1,1") : std::to_string(level) + ",10,1,1,1";
  };
  DocumentSpec shortRow;
  shortRow.row = [](int kind, int level) {
    // Four fields instead of five, in the very first level row: section 3, entry 0.
    return kind == 1 && level == 1 ? std::string("1,10,1,1") : std::to_string(level) + ",10,1,1,1";
  };
  DocumentSpec negative;
  negative.row = [](int kind, int level) { return std::to_string(level) + "," + (kind == 2 ? "-5" : "5") + ",1,1,1"; };
  DocumentSpec unknownRegion;
  // The first scene is valid, so the error has to point at entry 1 and not merely at the section.
  unknownRegion.scenes = "1,1,1;3,1,1";
  DocumentSpec badVariant;
  // Variant 4 is accepted in the default scenes; 5 is the first one past it.
  badVariant.scenes = "1,1,5";
  DocumentSpec tooManyKinds;
  tooManyKinds.kinds = 11;

  // An empty document string means that the file does not exist. An empty fragment list means that
  // the load must succeed; otherwise every fragment has to occur somewhere in the error.
  struct Case {
    std::string buildData;
    std::string global;
    std::vector<std::string> fragments;
  };
  // Accepted neighbours stand beside the refused values to pin the limits: a build_bonus_rate of
  // "10" and a build_time of 0 load, as does a base gold of 1e15, while 1e308 is refused. A
  // drone_count of 1e12 is whole but still refused like 2.5. A trailing ';' opens an empty entry 4
  // in the last section, whereas a trailing '|' only adds a section and does no harm.
  const Case cases[] = {
      {good, "", {"Global", "missing"}},
      {good, "{\"build_time\": 60", {"Global", "JSON"}},
      {good, "[60]", {"Global", "JSON object"}},
      {good, R"({"speed_up_time": "thirty"})", {"Global", "speed_up_time", "not a number"}},
      {good, R"({"drone_count": 2.5})", {"Global", "drone_count", "whole number"}},
      {good, R"({"drone_count": 1e12})", {"Global", "drone_count", "whole number"}},
      {good, R"({"build_time": null})", {"Global", "build_time"}},
      {"", kGlobal, {"BuildData", "missing"}},
      {"1,1,1|1,11", kGlobal, {"BuildData", "sections"}},
      {good + ";", kGlobal, {"BuildData", "section 12", "levels of building kind 10", "entry 4", "empty"}},
      {good + "|", kGlobal, {}},  // an extra section nobody reads
      {good.substr(0, good.rfind('|')), kGlobal, {"BuildData", "section 12", "levels of building kind 10", "missing"}},
      {missingRow.build(), kGlobal, {"BuildData", "levels of building kind 3", "level 2 is missing"}},
      {badNumber.build(), kGlobal, {"BuildData", "section 6", "entry 2", "\"3,ten,1,1,1\"", "field 1"}},
      {shortRow.build(), kGlobal, {"BuildData", "section 3", "entry 0", "expected 5 fields, found 4"}},
      {negative.build(), kGlobal, {"BuildData", "levels of building kind 2", "negative"}},
      {unknownRegion.build(), kGlobal, {"BuildData", "section 0", "entry 1", "Region3-1"}},
      {badVariant.build(), kGlobal, {"BuildData", "section 0", "entry 0", "variant"}},
      {tooManyKinds.build(), kGlobal, {"BuildData", "section 2", "Build11-1"}},
      {"1,1,1|1,11;1,12|1,1,10,1|1,10,0,0,1", kGlobal, {"BuildData", "section 1", "entry 1", "twice"}},
      {"1,1,1|1,11;3,12|1,1,10,1|1,10,0,0,1", kGlobal, {"BuildData", "section 1", "id 2 is missing"}},
      {"1,1,1|1,11;2,12|1,1,10,1;1,2,20,1|1,10,0,0,1", kGlobal, {"BuildData", "section 2", "entry 1", "twice"}},
      {"1,1,1|1,11|1,1,10,0|", kGlobal, {"BuildData", "section 2", "maxLevel"}},
      {"1,1,1|1,11|1,1,10,2|1,10,0,0,1;1,20,0,0,1;2,30,0,0,1", kGlobal, {"BuildData", "entry 1", "level 1 appears twice"}},
      // Values that would make gold infinite or negative.
      {"1,1,1|1,11|1,1,1e308,1|1,10,0,0,1", kGlobal, {"BuildData", "section 2", "entry 0", "base gold"}},
      {"1,1,1|1,11;2,12|1,1,5,1;2,2,-5,1|1,10,0,0,1|1,10,0,0,1", kGlobal, {"BuildData", "section 2", "entry 1", "base gold"}},
      {"1,1,1|1,11|1,1,1e15,1|1,10,0,0,1", kGlobal, {}},
      {good, R"({"build_bonus_rate": -1.02})", {"Global", "build_bonus_rate", "0 to 10"}},
      {good, R"({"build_bonus_rate": 1e308})", {"Global", "build_bonus_rate", "0 to 10"}},
      {good, R"({"build_bonus_rate": "10"})", {}},
      {good, R"({"build_time": -30})", {"Global", "build_time", "0 to 86400"}},
      {good, R"({"build_time": 1e308})", {"Global", "build_time", "0 to 86400"}},
      {good, R"({"build_time": 0})", {}},
      {good, R"({"gold_in_lvup_rate": -1.1})", {"Global", "gold_in_lvup_rate"}},
      {good, R"({"gold_in_evo_rate": -2})", {"Global", "gold_in_evo_rate"}},
      {good, R"({"plane_bonus_rate": "-3"})", {"Global", "plane_bonus_rate"}},
      {good, R"({"big_box_rate": -0.5})", {"Global", "big_box_rate"}},
      {good, R"({"small_box_rate": -2})", {"Global", "small_box_rate"}},
      {good, R"({"gold_in_lvup_rate": 1e200, "big_box_rate": 0})", {}},
  };
  // All cases share one directory, so each must write or remove both files, or it would be judged
  // on a document left by the case before. Removing a file that is not there is no error.
  for (const Case& c : cases) {
    if (c.global.empty())
      std::filesystem::remove(dir.path() / "Global.json");
    else
      write("Global.json", c.global);
    if (c.buildData.empty())
      std::filesystem::remove(dir.path() / "BuildData.txt");
    else
      write("BuildData.txt", c.buildData);
    // Calls Config directly, because the fixture's load would write both files again and a missing
    // one could not be tested.
    const bool loaded = Config::getInstance().load();
    const std::string& error = Config::getInstance().loadError();
    EXPECT_EQ(loaded, c.fragments.empty()) << error;
    for (const std::string& fragment : c.fragments)
      EXPECT_NE(error.find(fragment), std::string::npos) << "'" << fragment << "' not in: " << error;
  }
}

// Lookups past the tables return a record of zeros: level 99 of a kind with four levels, building
// 42 of ten, and scene -1.
TEST_F(ConfigTest, MissingRecordsAnswerEmptyInsteadOfCrashing) {
  ASSERT_TRUE(load(DocumentSpec{}.build()));
  const Config& config = Config::getInstance();
  EXPECT_EQ(config.getBuildLevel(3, 99).level, 0);
  EXPECT_EQ(config.getBuild(42).maxLevel, 0);
  EXPECT_EQ(config.getScene(-1).regionId, 0);
}

TEST_F(ConfigTest, PackagedDesignDataLoads) {
  // Replaces the temporary root with the packaged assets for this test only; TearDown returns to
  // the root saved at the start.
  Resources::setRoot(TRACKFALL_ASSET_DIR);
  const Config& config = Config::getInstance();
  ASSERT_TRUE(Config::getInstance().load()) << config.loadError();
  GameFlags::DEMO = false;
  EXPECT_EQ(config.getResourcesCount(), 10);
  EXPECT_EQ(config.getBuildCount(), 10);
  GameFlags::DEMO = true;
  EXPECT_EQ(config.getBuildCount(), 5);
  EXPECT_GT(config.getSceneCount(), 0);
  // An absent key would read as 0, so a value above 1 also proves that the packaged document
  // contains the key.
  for (double value : {Config::GLOBAL_BUILD_BONUS_RATE, Config::GLOBAL_GOLD_IN_LVUP_RATE,
                       Config::GLOBAL_GOLD_IN_EVO_RATE, Config::GLOBAL_BUILD_TIME})
    EXPECT_GT(value, 1.0);
}
}  // namespace
