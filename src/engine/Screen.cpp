/*
 * Holds the surface size, raising zero or negative sides to 1 so neither is zero.
 */
#include "engine/Screen.h"

namespace {
int gWidth = 540;
int gHeight = 960;
}  // namespace

namespace Screen {
int width() { return gWidth; }
int height() { return gHeight; }
void setSize(int width, int height) {
  gWidth = width > 0 ? width : 1;
  gHeight = height > 0 ? height : 1;
}
}  // namespace Screen
