#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

#include <stb_image.h>

namespace {
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, origin bottom-left
  bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The game in a window (SDL's offscreen driver) playing `script` from a new game at a fixed seed and clock,
// `frameSeconds` of game time a frame.
TestSupport::RunResult play(const std::string& script, int width, int height, const TestSupport::TempDir& dir,
                            double frameSeconds = 0.1) {
  const std::string scriptFile = dir.file("script.txt");
  std::ofstream(scriptFile) << script << "quit\n";
  return TestSupport::runCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" +
                                 std::string(TRACKFALL_BINARY) + "' --assets '" + TRACKFALL_ASSET_DIR + "' --data-dir '" +
                                 dir.file("data") + "' --script '" + scriptFile +
                                 "' --tutorial off --dt " + std::to_string(frameSeconds) + " --seed 7 --clock 1800000000 --size " + std::to_string(width) +
                                 "x" + std::to_string(height));
}

// The lines "view PATH X0 Y0 X1 Y1" (or "view PATH none") in order of printing.
std::vector<std::pair<std::string, std::optional<Rect>>> viewsIn(const std::string& output) {
  std::vector<std::pair<std::string, std::optional<Rect>>> views;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, path;
    words >> word >> path;
    if (word != "view") continue;
    Rect r;
    if (words >> r.x0 >> r.y0 >> r.x1 >> r.y1)
      views.emplace_back(path, r);
    else
      views.emplace_back(path, std::nullopt);
  }
  return views;
}

const char* const kStart = "seconds 3\norder 1\norder 1\n";

// The first gold labels of a new game, drawn at 540 x 960: the digits stand at least 14 pixels tall. Every
// fifth of a second from one to four seconds after the orders, the label's text box is looked up and the
// rows inside it holding the label's gold are counted.
TEST(PlayScreenshotTest, GoldLabelsAreAtLeastFourteenPixelsTall) {
  constexpr int kWidth = 540, kHeight = 960, kFrames = 16;
  TestSupport::TempDir dir;
  std::string script = std::string(kStart) + "seconds 0.8\n";
  for (int i = 0; i < kFrames; ++i)
    // The shot is taken at the end of its line's frame; the next line, reading the box, runs after it.
    script += "seconds 0.2\nscreenshot " + dir.file("shot" + std::to_string(i) + ".png") + "\nview GoldText/Text\n";
  const auto run = play(script, kWidth, kHeight, dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto views = viewsIn(run.output);
  ASSERT_EQ(views.size(), static_cast<size_t>(kFrames)) << run.output;
  int labelsSeen = 0, tallest = 0;
  for (int i = 0; i < kFrames; ++i) {
    if (!views[i].second) continue;
    const Rect box = *views[i].second;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(dir.file("shot" + std::to_string(i) + ".png").c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << i;
    int inkRows = 0;
    for (int y = box.y0; y < box.y1; ++y) {
      bool ink = false;
      for (int x = box.x0; x < box.x1 && !ink; ++x) {
        const stbi_uc* p = &pixels[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
        ink = p[0] > 200 && p[1] > 150 && p[2] < 120 && p[0] - p[2] > 110;
      }
      inkRows += ink ? 1 : 0;
    }
    stbi_image_free(pixels);
    ++labelsSeen;
    tallest = std::max(tallest, inkRows);
  }
  ASSERT_GT(labelsSeen, 0) << "no gold label one to four seconds after the orders:\n" << run.output;
  std::printf("tallest gold label: %d px (%d labels seen)\n", tallest, labelsSeen);
  EXPECT_GE(tallest, 14);
}

// Through the first site, the train's arrival and the start of the next, wherever the locomotive stands
// still on screen (the same place two seconds running) it is not under a panel of the main screen. Checked
// every second at 270 x 480, where the layout is the same, scaled; a quarter second a frame.
TEST(PlayScreenshotTest, TheStandingTrainIsNeverUnderThePanels) {
  constexpr int kWidth = 270, kHeight = 480, kSeconds = 26;
  const char* const kPanels[] = {"Top/Gold",      "Top/Diamond",      "Top/OptionsMenu",   "Top/World",
                                 "Top/BuildingQueue", "Top/Resources", "Bottom/BuildList", "Bottom/Upgrade",
                                 "Bottom/BuildMenu", "Bottom/UpgradeMenu", "Bottom/Camera"};
  TestSupport::TempDir dir;
  std::string script = kStart;
  for (const char* panel : kPanels) script += "view Game/Canvas/Main/" + std::string(panel) + "\n";
  for (int s = 0; s < kSeconds; ++s) script += "seconds 1\nview Game/Train/Locomotive1\n";
  const auto run = play(script, kWidth, kHeight, dir, 0.25);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::pair<std::string, Rect>> panels;
  std::optional<Rect> previous;
  int standing = 0;
  for (const auto& [path, rect] : viewsIn(run.output)) {
    if (path.rfind("Game/Canvas/", 0) == 0) {
      ASSERT_TRUE(rect) << path;
      panels.emplace_back(path, *rect);
      continue;
    }
    const bool still = rect && previous && rect->x0 == previous->x0 && rect->y0 == previous->y0 &&
                       rect->x1 == previous->x1 && rect->y1 == previous->y1;
    previous = rect;
    if (!still) continue;
    ++standing;
    const int x = (rect->x0 + rect->x1) / 2, y = (rect->y0 + rect->y1) / 2;
    for (const auto& [panel, area] : panels)
      EXPECT_FALSE(area.contains(x, y)) << "the locomotive at " << x << "," << y << " is under " << panel;
  }
  EXPECT_EQ(panels.size(), std::size(kPanels));
  EXPECT_GE(standing, 3) << run.output;
}

// The low side view (camera mode 4, three presses of the camera button during a site): the eye stands
// at track height, so the sky shows above the horizon, but the ground is drawn below it. The orthographic
// view's sky is one colour (its clear colour); no more than a third of the screen may show it.
TEST(PlayScreenshotTest, TheLowViewShowsGroundBelowTheHorizon) {
  constexpr int kWidth = 540, kHeight = 960;
  TestSupport::TempDir dir;
  std::string script = std::string(kStart) + "seconds 2\n";
  for (int i = 0; i < 3; ++i) script += "press Main/Bottom/Camera\nframes 2\n";
  script += "seconds 8\nscreenshot " + dir.file("low.png") + "\ndump\n";
  const auto run = play(script, kWidth, kHeight, dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_FALSE(run.dumps.empty()) << run.output;
  ASSERT_EQ(run.dumps.back().at("CameraFlow").at("mStatus"), 4) << run.dumps.back().at("CameraFlow");
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(dir.file("low.png").c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  // The sky's colour: the commonest light blue.
  std::map<int, int> blues;
  for (int i = 0; i < w * h; ++i) {
    const stbi_uc* p = &pixels[static_cast<size_t>(i) * 3];
    if (p[2] > 200 && p[1] > 150 && p[2] > p[0] + 30) ++blues[p[0] << 16 | p[1] << 8 | p[2]];
  }
  int sky = 0;
  for (const auto& [colour, count] : blues) sky = std::max(sky, count);
  stbi_image_free(pixels);
  const double share = static_cast<double>(sky) / (static_cast<double>(w) * h);
  std::printf("sky in the low view: %.1f %% of the screen\n", share * 100.0);
  EXPECT_LE(share, 0.35);
}
}  // namespace
