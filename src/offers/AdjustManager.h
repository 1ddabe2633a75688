#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "offers/AnalyticsSink.h"

// Sends the game's analytics events: each is logged ("AdjustManager " + name), tracked by the attribution
// service under its event token (a build setting) and, once the social SDK is initialised, logged there as
// an app event of the same name. update() sends the running-time events, at most one a frame, in order.
class AdjustManager {
 public:
  static AdjustManager* getInstance();

  // Where the events go from now on; the inert sink until the game chooses one at start.
  void setSink(std::unique_ptr<AnalyticsSink> sink);
  AnalyticsSink& sink() { return *mSink; }

  // First thing of every frame, also while loading.
  void update();
  // Any of the events below by its name; an unknown name is logged and sent nowhere.
  void send(std::string_view name);

  void game_first_star() { send("game_first_star"); }
  void game_teacher_over() { send("game_teacher_over"); }
  void game_build_5() { send("game_build_5"); }
  void game_build_10() { send("game_build_10"); }
  void game_build_15() { send("game_build_15"); }
  void game_build_20() { send("game_build_20"); }
  void game_build_25() { send("game_build_25"); }
  void game_build_30() { send("game_build_30"); }
  void game_build_35() { send("game_build_35"); }
  void game_build_40() { send("game_build_40"); }
  void game_build_total5() { send("game_build_total5"); }
  void game_buile_up() { send("game_buile_up"); }
  void game_build_time_2() { send("game_build_time_2"); }
  void game_build_time_5() { send("game_build_time_5"); }
  void game_build_time_10() { send("game_build_time_10"); }
  void game_build_time_15() { send("game_build_time_15"); }
  void game_build_time_30() { send("game_build_time_30"); }

  // A finished building while the player's count (that building included) is `buildCount`: the milestone
  // of 5 to 40, then the one of every multiple of five.
  void sendBuildMilestones(int buildCount);

  // The running time back to 0, the inert sink (tests, the process-wide reset).
  void reset();

  double mAdjustTimer = 0.0;
  int mTimerIndex = 0;

 private:
  AdjustManager();
  static inline AdjustManager* mInstance = nullptr;
  static inline std::mutex mLocker;
  std::unique_ptr<AnalyticsSink> mSink;
};
