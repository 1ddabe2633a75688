#pragma once

#include <cstdint>

// Process-wide switches that many parts of the game read; Game owns their writes.
struct GameFlags {
  static inline bool DEMO = true;
  static inline bool VIBRATE = true;
  static inline bool BUILD_VIBRATE = true;
  static inline bool SPEED_UP = false;
  static inline bool PLAYER_TOUCH = false;
  static inline int32_t HASHTAG = 1;
  static inline float ADD_POSITION_Y = 10.0f;
  static inline bool IsSkipBuild = false;
  static inline bool Loading = false;
  static inline bool IsBuilding = false;
  static inline bool BUILD_PAUSE = false;

  static inline float STANDARD_DROP_SPEED = 10.0f;
  static inline float DROP_SPEED = 10.0f;
  static inline float CAMERA_DECELERATION_RANGE = 5.0f;

  // Every flag back to its value above, as a fresh process has it.
  static void reset();
};
