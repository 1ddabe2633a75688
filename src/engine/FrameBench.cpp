/*
 * Times frames between successive calls of a before-scene hook and logs their median, 99th
 * percentile and maximum. benchCommand puts a Run into gState and makes the script wait;
 * onFrameStart then adds one duration per frame and reports when the count runs out.
 * measureEmptyFrames times engine steps directly, and its median is the divisor of the reported
 * ratio.
 */
#include "engine/FrameBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ScriptDriver.h"
#include "engine/ui/UiModule.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Run {
  std::string label;
  int framesLeft = 0;
  bool started = false;  // the first timed frame has begun
  std::vector<double> milliseconds;
  int worldDraws = 0, interfaceDraws = 0;
};

struct State {
  double emptyMilliseconds = 0.0;
  Clock::time_point frameStart{};
  std::optional<Run> run;
} gState;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const Run& run) {
  const FrameBench::Summary s = FrameBench::summarise(run.milliseconds);
  // Without an empty-frame measurement the ratio is reported as 0.
  const double ratio = gState.emptyMilliseconds > 0.0 ? s.median / gState.emptyMilliseconds : 0.0;
  Log::write("bench ", run.label, " frames ", run.milliseconds.size(), " median_ms ", s.median, " p99_ms ", s.p99,
             " max_ms ", s.most, " empty_ms ", gState.emptyMilliseconds, " ratio ", ratio, " world_draws ",
             run.worldDraws, " ui_draws ", run.interfaceDraws);
}

// At the start of every frame: the frame before it has been drawn and presented.
void onFrameStart() {
  const Clock::time_point now = Clock::now();
  if (gState.run) {
    Run& run = *gState.run;
    // The first call after the command only starts the clock, so N frames take N + 1 calls. That
    // is why the script waits for more than N frames.
    if (run.started) {
      run.milliseconds.push_back(std::chrono::duration<double, std::milli>(now - gState.frameStart).count());
      if (const Renderer* renderer = Renderer::active())
        run.worldDraws = std::max(run.worldDraws, renderer->lastFrame().drawCalls);
      run.interfaceDraws = std::max(run.interfaceDraws, UiModule::lastDrawCalls());
      if (--run.framesLeft == 0) {
        report(run);
        gState.run.reset();
      }
    }
    // Checked again because the report above may just have ended the run.
    if (gState.run) gState.run->started = true;
  }
  gState.frameStart = now;
}

std::string benchCommand(const std::vector<std::string>& args) {
  int frames = 0;
  // atoi gives 0 for text that is not a number, which the range check then rejects.
  if (args.size() != 2 || (frames = std::atoi(args[1].c_str())) <= 0 || frames > 100000)
    return "usage: bench LABEL FRAMES (1 to 100000)";
  if (gState.run) return "bench: " + gState.run->label + " is still being timed";
  gState.run = Run{args[0], frames};
  // The script waits while the frames are timed and reported.
  return ScriptDriver::instance().execute("frames " + std::to_string(frames + 2));
}
}  // namespace

namespace FrameBench {
Summary summarise(std::vector<double> milliseconds) {
  if (milliseconds.empty()) return {};
  std::sort(milliseconds.begin(), milliseconds.end());
  const auto rank = [&](double share) {
    // The rank counts from 1: of 10 times the median is the 5th and the 99th percentile the 10th
    // (9.9 rounded up). The clamp keeps the rank within the list.
    const auto index = static_cast<size_t>(std::ceil(share * static_cast<double>(milliseconds.size())));
    return milliseconds[std::clamp<size_t>(index, 1, milliseconds.size()) - 1];
  };
  return {rank(0.5), rank(0.99), milliseconds.back()};
}

void measureEmptyFrames(Engine& engine, int frames) {
  constexpr int kWarmUp = 10;  // the driver sets itself up in the first frames
  std::vector<double> milliseconds;
  for (int i = 0; i < kWarmUp + frames; ++i) {
    const Clock::time_point start = Clock::now();
    engine.step();
    if (i >= kWarmUp) milliseconds.push_back(millisecondsSince(start));
  }
  const Summary s = summarise(milliseconds);
  gState.emptyMilliseconds = s.median;
  Log::write("bench empty frames ", frames, " median_ms ", s.median, " p99_ms ", s.p99, " max_ms ", s.most);
}

void install() {
  // Engine::reset drops its hooks, so timing needs another install after it.
  Engine::instance().addBeforeSceneHook(onFrameStart);
  ScriptDriver::instance().addCommand("bench", benchCommand);
}

// Drops an unfinished run without a report and forgets the empty-frame median.
void reset() { gState = State{}; }
}  // namespace FrameBench
