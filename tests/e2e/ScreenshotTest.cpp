#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/PrefStore.h"

#include <stb_image.h>

namespace {
constexpr int kWidth = 270, kHeight = 480;

// The game binary as a player starts it (no --headless), with `environment` in front of the command.
TestSupport::RunResult runWindowed(const std::string& environment, const std::string& script,
                                   const std::string& args, const TestSupport::TempDir& dir) {
  const std::string scriptFile = dir.file("script.txt");
  std::ofstream(scriptFile) << script;
  return TestSupport::runCommand(environment + " '" + TRACKFALL_BINARY + "' --assets '" + TRACKFALL_ASSET_DIR +
                                 "' --data-dir '" + dir.file("data") + "' --script '" + scriptFile + "' --tutorial off " + args);
}

struct Rect {
  int x0, y0, x1, y1;  // pixels, origin bottom-left
};

// The rectangles printed by the script command "view PATH".
std::map<std::string, std::optional<Rect>> viewsIn(const std::string& output) {
  std::map<std::string, std::optional<Rect>> views;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, path;
    words >> word >> path;
    if (word != "view") continue;
    Rect r{};
    if (words >> r.x0 >> r.y0 >> r.x1 >> r.y1)
      views[path] = r;
    else
      views[path] = std::nullopt;
  }
  return views;
}

class Image {
 public:
  explicit Image(const std::string& path) { mPixels = stbi_load(path.c_str(), &mWidth, &mHeight, &mChannels, 3); }
  ~Image() { stbi_image_free(mPixels); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  bool loaded() const { return mPixels != nullptr; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  // Pixel at engine screen coordinates (origin bottom-left).
  const stbi_uc* at(int x, int y) const { return &mPixels[(static_cast<size_t>(mHeight - 1 - y) * mWidth + x) * 3]; }

  // Share of the rectangle's pixels for which `test` holds.
  template <class Test>
  double share(const Rect& r, Test test) const {
    int hits = 0, all = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) {
        hits += test(at(x, y)) ? 1 : 0;
        ++all;
      }
    return all ? static_cast<double>(hits) / all : 0.0;
  }

 private:
  stbi_uc* mPixels = nullptr;
  int mWidth = 0, mHeight = 0, mChannels = 0;
};

bool grassGreen(const stbi_uc* p) { return p[1] > 110 && p[1] > p[0] + 20 && p[1] > p[2] + 20; }

// A new game: one order, the site built and the train arrived at its station (ten game seconds a frame
// step of 0.1 s), then a picture of the real window through SDL's offscreen driver.
TEST(ScreenshotTest, TheWindowShowsTheBuiltWorld) {
  TestSupport::TempDir dir;
  const std::string shot = dir.file("world.png");
  {
    // The new-building notice of kind 2 has been seen: nothing covers the world.
    std::filesystem::create_directories(dir.file("data"));
    PrefStore store;
    ASSERT_TRUE(store.open(dir.file("data") + "/prefs.sqlite3"));
    store.set("PlayerUnlockBuildId", "2");
    store.close();
  }
  const auto run = runWindowed("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null",
                              "frames 5\norder 1\nframes 294\nview Game/Train\nview Game/Region/Build1-1/Station\n",
                              "--tutorial off --screenshot '" + shot + "' --after-frames 300 --dt 0.1 --seed 1 --clock 1800000000 --size " +
                                  std::to_string(kWidth) + "x" + std::to_string(kHeight),
                              dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("SdlBackend: offscreen window"), std::string::npos) << run.output;
  Image image(shot);
  ASSERT_TRUE(image.loaded());
  ASSERT_EQ(image.width(), kWidth);
  ASSERT_EQ(image.height(), kHeight);

  // A picture, not a cleared buffer: many colours, none of them filling the window.
  std::map<int, int> colours;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const stbi_uc* p = image.at(x, y);
      ++colours[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
    }
  int largest = 0;
  for (const auto& [colour, count] : colours) largest = std::max(largest, count);
  EXPECT_GT(colours.size(), 400u);
  EXPECT_LT(largest, kWidth * kHeight / 3);

  // The ground: grass over a good part of the window.
  const Rect whole{0, 0, kWidth, kHeight};
  EXPECT_GT(image.share(whole, grassGreen), 0.15);

  // The train and the finished station stand where the camera puts them, and they are not grass.
  const auto views = viewsIn(run.output);
  for (const char* path : {"Game/Train", "Game/Region/Build1-1/Station"}) {
    ASSERT_TRUE(views.count(path) && views.at(path)) << path << " is not on screen:\n" << run.output;
    const Rect r = *views.at(path);
    EXPECT_GT((r.x1 - r.x0) * (r.y1 - r.y0), 400) << path;
    EXPECT_LT(image.share(r, grassGreen), 0.4) << path;
  }
  // The locomotive's paint is there (its body is red).
  const Rect train = *views.at("Game/Train");
  EXPECT_GT(image.share(train, [](const stbi_uc* p) { return p[0] > 120 && p[0] > p[1] + 50 && p[0] > p[2] + 50; }),
            0.1);
}

// The same --seed and --clock give the same picture, the balloon included: it is seeded from the game's clock.
// Another clock flies the balloon another way.
TEST(ScreenshotTest, TheSameSeedAndClockGiveTheSamePicture) {
  std::string script = "frames 3\n";
  for (int i = 0; i < 5; ++i) script += "frames 5\nview Balloon\n";
  struct Shot {
    std::string pixels;
    std::vector<std::string> balloon;  // the balloon's screen rectangle every half second
  };
  auto shoot = [&](const std::string& clock) {
    TestSupport::TempDir dir;
    const std::string file = dir.file("shot.png");
    const auto run = runWindowed("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null", script,
                                "--tutorial off --screenshot '" + file + "' --after-frames 30 --dt 0.1 --seed 1 --clock " + clock +
                                    " --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Shot shot;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("view Balloon ", 0) == 0) shot.balloon.push_back(line);
    const Image image(file);
    EXPECT_TRUE(image.loaded());
    if (image.loaded())
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) shot.pixels.append(reinterpret_cast<const char*>(image.at(x, y)), 3);
    return shot;
  };
  const Shot first = shoot("1800000000"), again = shoot("1800000000"), later = shoot("1800000007");
  ASSERT_EQ(first.balloon.size(), 5u);
  ASSERT_EQ(first.pixels.size(), static_cast<size_t>(kWidth * kHeight * 3));
  EXPECT_EQ(first.balloon, again.balloon);
  EXPECT_TRUE(first.pixels == again.pixels) << "two runs with the same seed and clock drew different pictures";
  EXPECT_NE(first.balloon, later.balloon);
}

TEST(ScreenshotTest, AScriptTakesShotsAsItGoesTheSameAsACapture) {
  TestSupport::TempDir dir;
  const std::string early = dir.file("early.png"), late = dir.file("late.png"), capture = dir.file("capture.png");
  const std::string args = "--dt 0.1 --seed 1 --clock 1800000000 --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
  const std::string environment = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null";
  const auto run = runWindowed(environment, "frames 5\nscreenshot " + early + "\nframes 20\nscreenshot " + late + "\nframes 1\nquit\n",
                               args, dir);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  TestSupport::TempDir other;
  // The line after the first shot runs a frame later, so the second shot's line runs in the 27th frame,
  // and a shot shows the frame its line runs in.
  const auto single = runWindowed(environment, "frames 100\n", args + " --screenshot '" + capture + "' --after-frames 27", other);
  EXPECT_EQ(single.exitCode, 0) << single.output;
  const Image a(early), b(late), c(capture);
  ASSERT_TRUE(a.loaded() && b.loaded() && c.loaded()) << run.output;
  auto differing = [](const Image& one, const Image& two) {
    int count = 0;
    for (int y = 0; y < one.height(); ++y)
      for (int x = 0; x < one.width(); ++x) count += std::memcmp(one.at(x, y), two.at(x, y), 3) != 0;
    return static_cast<double>(count) / (one.width() * one.height());
  };
  // The balloon drifts a little differently once a frame has been drawn twice; a frame earlier or later
  // moves the sea and the train too (about 13 % of the pixels).
  EXPECT_LT(differing(b, c), 0.02) << "a script's shot and a capture of the same frame differ";
  EXPECT_GT(differing(a, b), 0.5);
}

TEST(ScreenshotTest, WithoutADisplayTheGameSaysSoAndEnds) {
  TestSupport::TempDir dir;
  // Without a script the run would never end if it went on headless.
  const auto run = TestSupport::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 '" +
                                           std::string(TRACKFALL_BINARY) + "' --assets '" + TRACKFALL_ASSET_DIR +
                                           "' --data-dir '" + dir.file("data") + "'");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  size_t lines = 0;
  for (size_t at = run.output.find("SdlBackend: no display"); at != std::string::npos;
       at = run.output.find("SdlBackend: no display", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("running headless"), std::string::npos) << run.output;

  const auto capture = runWindowed("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "frames 3\n",
                                  "--screenshot '" + dir.file("none.png") + "' --after-frames 2", dir);
  EXPECT_EQ(capture.exitCode, 1) << capture.output;
  EXPECT_NE(capture.output.find("no display"), std::string::npos) << capture.output;
  EXPECT_FALSE(std::ifstream(dir.file("none.png")).good());
}
}  // namespace
