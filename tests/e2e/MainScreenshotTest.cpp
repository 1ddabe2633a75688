#include <gtest/gtest.h>

#include <cstdio>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <stb_image.h>

#include "TestSupport.h"

namespace {
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // The pixel at a point of the 1080 x 1920 reference layout (origin top-left).
  std::array<int, 3> at(float referenceX, float referenceY) const {
    const float scale = static_cast<float>(width) / 1080.0f;
    const int x = static_cast<int>(referenceX * scale), y = static_cast<int>(referenceY * scale);
    const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// The game in a window (SDL's offscreen driver when no display is set), captured after some frames.
Picture capture(int width, int height, int frames) {
  TestSupport::TempDir data;
  const std::string shot = data.file("shot.png");
  const std::string command = "SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" +
                              std::string(TRACKFALL_BINARY) + "' --assets '" + TRACKFALL_ASSET_DIR + "' --data-dir '" +
                              data.path().string() + "' --tutorial off --seed 5 --clock 1800000000 --size " + std::to_string(width) +
                              "x" + std::to_string(height) + " --screenshot '" + shot + "' --after-frames " +
                              std::to_string(frames) + " > /dev/null 2>&1";
  Picture picture;
  if (std::system(command.c_str()) != 0) return picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!pixels) return picture;
  picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
  stbi_image_free(pixels);
  return picture;
}

using Test = std::function<bool(const std::array<int, 3>&)>;
std::string describe(const std::array<int, 3>& c) {
  return "rgb(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

struct Probe {
  const char* what;
  float x, y;
  Test looks;
};

bool orange(const std::array<int, 3>& c) { return c[0] > 180 && c[1] > 70 && c[1] < 200 && c[2] < 110; }
bool navy(const std::array<int, 3>& c) { return c[2] > c[0] && c[0] + c[1] + c[2] < 270; }
bool blue(const std::array<int, 3>& c) { return c[2] > 170 && c[2] > c[0] + 40; }

class MainScreenshotTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MainScreenshotTest, LoadingBarAndHudAreDrawnOverTheWorldAtEverySize) {
  const auto [width, height] = GetParam();
  const Picture loading = capture(width, height, 10);
  ASSERT_FALSE(loading.rgba.empty()) << "the game wrote no screenshot";
  ASSERT_EQ(loading.width, width);
  ASSERT_EQ(loading.height, height);
  // A third of a second in: the bar's left part is filled, its right part is still the dark track.
  const Probe loadingProbes[] = {
      {"bar fill", 250, 1620, orange},
      {"bar track", 860, 1620, navy},
  };
  for (const auto& probe : loadingProbes)
    EXPECT_TRUE(probe.looks(loading.at(probe.x, probe.y))) << probe.what << " " << describe(loading.at(probe.x, probe.y));

  // Two seconds in: loading has closed and the intro has run.
  const Picture hud = capture(width, height, 60);
  ASSERT_FALSE(hud.rgba.empty());
  const Probe hudProbes[] = {
      {"gold counter panel", 330, 88, navy},
      {"build menu button", 40, 1840, orange},
      {"upgrade menu button", 300, 1840, blue},
      {"quick-upgrade panel", 700, 1600, navy},
  };
  for (const auto& probe : hudProbes)
    EXPECT_TRUE(probe.looks(hud.at(probe.x, probe.y))) << probe.what << " " << describe(hud.at(probe.x, probe.y));
  // The loading picture is gone from the middle of the screen: the world shows there.
  EXPECT_NE(hud.at(540, 900), loading.at(540, 900));
  EXPECT_FALSE(orange(hud.at(250, 1620)) && navy(hud.at(860, 1620)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainScreenshotTest,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)));
}  // namespace
