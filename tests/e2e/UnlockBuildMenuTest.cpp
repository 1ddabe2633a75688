/*
 * Checks the notice that announces a newly reachable building kind: when it shows, what it says
 * and how a tap closes it. The fixture saves a player who holds just enough of resource 1 for kind
 * 2, so a single order of kind 1 is the change that raises the notice. Each test sends its script
 * through play, which starts the game on that save, and compares the notice across the dumps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/Util.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

namespace {
using nlohmann::json;

// Returned by value because the fallback object is a temporary; a dump without the section reads
// as an empty object.
json notice(const json& dump) { return dump.value("UnlockBuildMenu", json::object()); }
bool heard(const json& dump, const std::string& sound) {
  for (const auto& source : dump.value("AudioSourceManager", json::object()).value("mAudioSource", json::array()))
    if (source.value("name", "") == "Sound:" + sound) return true;
  return false;
}

class UnlockBuildMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
    // Enough of resource 1 for kind 2: the next resource change announces it.
    const Config& config = Config::getInstance();
    std::vector<int32_t> resources(static_cast<size_t>(config.getResourcesCount()), -1);
    // Index 0 holds resource 1. The amount is the first requirement of kind 2 at level 1, so the
    // test follows the configuration.
    resources[0] = config.getBuildLevel(2, 1).requiresList.at(0).resourcesQuantity;
    PrefStore store;
    ASSERT_TRUE(store.open(data.file("prefs.sqlite3")));
    store.set("PlayerResources", Util::joinList(resources));
    store.close();
  }
  TestSupport::RunResult play(const std::string& script) {
    // An open lesson holds the notice back.
    auto run = TestSupport::runGame(script + "quit\n", {"--seed", "7", "--clock", "1800000000", "--tutorial", "off"},
                                    data.path().string());
    // Prints at most the last 4000 characters: an output of 10000 is shown from 6000 on. EXPECT is
    // used because ASSERT cannot leave a function that returns a value.
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    return run;
  }
  TestSupport::TempDir data;
};

// Ordering kind 1 unlocks its resource: the change that makes kind 2 the highest kind within reach.
TEST_F(UnlockBuildMenuTest, ANoticeAskedForWhileLoadingShowsWithItsSoundOnceLoadingEnds) {
  const auto run = play("frames 1\norder 1\nframes 1\ndump\nseconds 2\ndump\n");
  ASSERT_EQ(run.dumps.size(), 2u) << run.output;
  const json& loading = run.dumps[0];
  ASSERT_TRUE(loading["Game"]["Loading"].get<bool>());
  // The request sets mOpen at once, while isOpen and an active Self wait for loading to end.
  EXPECT_TRUE(notice(loading)["mOpen"].get<bool>());
  EXPECT_FALSE(notice(loading)["isOpen"].get<bool>());
  EXPECT_FALSE(notice(loading)["Self"]["active"].get<bool>());
  EXPECT_EQ(run.dumps[0]["Player"]["mUnlockBuildId"], 2);

  const json& shown = run.dumps[1];
  EXPECT_FALSE(shown["Game"]["Loading"].get<bool>());
  EXPECT_TRUE(notice(shown)["isOpen"].get<bool>());
  EXPECT_TRUE(heard(shown, "ui_unlock"));
  EXPECT_EQ(notice(shown)["Name"]["text"], "Quarry Stop");
  EXPECT_EQ(notice(shown)["Title"]["text"], "New Building!");
  EXPECT_NE(notice(shown)["Resources/Icon"]["sprite"], "");
  EXPECT_EQ(notice(shown)["Gold/Text"]["text"].get<std::string>().rfind('+', 0), 0u);
}

TEST_F(UnlockBuildMenuTest, ATapAnywhereClosesTheNoticeAndIsNotAWorldTouch) {
  // A long press on the open world: with the notice up the finger only closes it.
  const auto run = play("seconds 2\norder 1\nframes 2\ndump\npointer down 270 480\nframes 10\ndump\n"
                        "pointer up 270 480\nframes 2\ndump\nframes 2\ndump\n");
  ASSERT_EQ(run.dumps.size(), 4u) << run.output;
  EXPECT_TRUE(notice(run.dumps[0])["isOpen"].get<bool>());
  const json& held = run.dumps[1];
  EXPECT_TRUE(notice(held)["isOpen"].get<bool>());
  EXPECT_FALSE(held["Game"]["PLAYER_TOUCH"].get<bool>());
  const json& released = run.dumps[2];
  EXPECT_FALSE(notice(released)["mOpen"].get<bool>());
  EXPECT_FALSE(notice(released)["isOpen"].get<bool>());
  // A closed notice has no Self in the dump, whereas one still waiting for loading has an inactive
  // Self.
  EXPECT_FALSE(notice(released).contains("Self"));
  EXPECT_FALSE(released["Game"]["PLAYER_TOUCH"].get<bool>());
  // Announced once: no second notice for the same kind.
  EXPECT_FALSE(notice(run.dumps[3])["mOpen"].get<bool>());
}
}  // namespace
