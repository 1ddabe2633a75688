/*
 * Assigns each switch its starting value again; a default changed in the header must be changed
 * here too.
 */
#include "core/GameFlags.h"

void GameFlags::reset() {
  DEMO = true;
  VIBRATE = true;
  BUILD_VIBRATE = true;
  SPEED_UP = false;
  PLAYER_TOUCH = false;
  HASHTAG = 1;
  ADD_POSITION_Y = 10.0f;
  IsSkipBuild = false;
  Loading = false;
  IsBuilding = false;
  BUILD_PAUSE = false;
  STANDARD_DROP_SPEED = 10.0f;
  DROP_SPEED = 10.0f;
  CAMERA_DECELERATION_RANGE = 5.0f;
}
