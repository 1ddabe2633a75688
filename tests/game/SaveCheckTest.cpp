/*
 * Checks how a saved store is judged before use: SaveCheck::problem returns an empty text for a
 * sound store and otherwise a message naming the bad key and its value. The tests share one sound
 * store. The refusal test spoils a single key of a fresh copy per case, so a reported problem can
 * only come from that key.
 */
#include <gtest/gtest.h>

#include "core/SaveCheck.h"

namespace {
// A store as the game writes it after a few sites.
PrefStore::Values playedStore() {
  // The -1 entries are sound here, while the refusal cases show that -2 is not. GameHelp-1 holds
  // arbitrary text and must not be reported.
  return {{"game_first_star", "2027-01-15"}, {"SpeedUpCount", "0"},         {"SpeedUpDate", "2027-01-15"},
          {"GameRegionList", "Region1-2,Region1-3"}, {"GameBuildList", "Build1-2"}, {"GameSceneIndex", "2"},
          {"GameBuildStartTime", "1800000070"},     {"GameBlockGoldTotalPool", "0"}, {"GameBuildCount", "0"},
          {"GameOfflineIncomeIndex", "-1"},         {"GameSaveTime", "1800000070"},
          {"PlayerResources", "6,-1,-1,-1,-1,-1,-1,-1,-1,-1"}, {"PlayerBuildLevel", "1,1,1,1,1"},
          {"PlayerBuild", "3,0,0,0,0"},             {"PlayerBuildGrade", "1,1,1,1,1"}, {"PlayerBuildQueue", "1"},
          {"PlayerBuildCount", "3"},                {"PlayerGoldLastTime", "1800000051"},
          {"PlayerGoldPool", "151.47"},             {"PlayerGold", "336.599999999998"}, {"PlayerDiamon", "0"},
          {"PlayerUnlockBuildId", "2"},             {"VibrateOn", "true"},          {"GameHelp-1", "anything"}};
}

TEST(SaveCheckTest, AStoreTheGameWroteIsSound) { EXPECT_EQ(SaveCheck::problem(playedStore()), ""); }

TEST(SaveCheckTest, EachValueOutOfItsFormOrRangeIsNamed) {
  struct Case {
    const char* key;
    const char* value;
  };
  // 1e400 overflows a double and 99999999999 an int32. A list fails through one bad item: "1,0,1"
  // by its zero, "1,,2" by its gap.
  for (const Case& bad : {Case{"PlayerGold", "-5"}, Case{"PlayerGold", "INF"}, Case{"PlayerGold", "1e400"},
                          Case{"PlayerGold", "12abc"}, Case{"PlayerGoldPool", "nan"},
                          Case{"GameBuildCount", "-1000"}, Case{"PlayerBuildCount", "99999999999"},
                          Case{"PlayerResources", "6,-2"}, Case{"PlayerBuildLevel", "1,0,1"},
                          Case{"PlayerBuildQueue", "1,1,1,1,1,1"}, Case{"PlayerBuildQueue", "1,,2"},
                          Case{"GameRegionList", "Region1-1,Region1-2,Region1-3"},
                          Case{"GameRegionList", "../../etc"}, Case{"GameSaveTime", "-1"},
                          Case{"GameOfflineIncomeIndex", "-2"}, Case{"SpeedUpDate", "tomorrow"},
                          Case{"SoundMute", "yes"}}) {
    PrefStore::Values store = playedStore();
    // SoundMute is not in the played store, so this adds the key instead of replacing a value.
    store[bad.key] = bad.value;
    const std::string problem = SaveCheck::problem(store);
    EXPECT_NE(problem.find(std::string(bad.key) + " holds \"" + bad.value + "\""), std::string::npos)
        << bad.key << "=" << bad.value << ": " << problem;
  }
}

TEST(SaveCheckTest, EmptyValuesCountAsAbsent) {
  PrefStore::Values store = playedStore();
  // Only a wholly empty value passes as absent.
  store["PlayerBuildQueue"] = "";
  store["GameBuildList"] = "";
  EXPECT_EQ(SaveCheck::problem(store), "");
}
}  // namespace
