// The headless game as a designer runs it: a long game in which one building of kind 1 is ordered every
// 30 s of game time (and any open offer closed), so the queue never runs dry. Prints how many game seconds pass per wall second, and
// the ratio of a game frame to a bare engine frame (an empty scene) run the same number of times in the
// same process; the first frame after process start; resident memory as the sites add up. Speeds come as
// wall time and as CPU time, which a busy machine disturbs less.
// Each run is a fresh process (this program started again with --one-run), so every run starts cold.
//
//   sim_bench [--hours H] [--runs N] [--order-every S] [--assets DIR] [--game BIN]
// --game names the trackfall binary whose whole start-up to its first frame is timed too.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/VantorAdsForms.h"
#include "core/GameSetup.h"
#include "core/Player.h"
#include "core/ProcessState.h"
#include "engine/Engine.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/ScriptDriver.h"
#include "offers/AdManager.h"
#include "offers/AdjustManager.h"
#include "offers/EventsLogSink.h"
#include "offers/GameHelp.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 30.0;

struct Settings {
  double hours = 24.0;
  int runs = 5;
  double orderEvery = 30.0;
  std::string assets = TRACKFALL_ASSET_DIR;
  std::string game = TRACKFALL_BINARY;
  // Child only.
  bool oneRun = false;
  long long spawnedAtNs = 0;
  std::string out;
};

// This process's CPU time: on a shared machine the wall clock also counts the waits for a core.
double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long long monotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Resident and peak resident memory of this process, in MiB.
double statusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
  return 0.0;
}

// The same start as the game's own headless run (`--tutorial off`: a designer's day of play, no lesson
// waiting for a tap): fixed seed and clock, a fresh save, the main scene.
void startGame(const Settings& settings, const std::string& dataDir) {
  ProcessState::reset();
  Random::seed(7);
  LocalClock::set(1'800'000'000);
  Resources::setRoot(settings.assets);
  Log::openFile(dataDir + "/trackfall.log");
  AdjustManager::getInstance()->setSink(std::make_unique<EventsLogSink>(dataDir + "/events.jsonl"));
  PrefStore::instance().open(dataDir + "/prefs.sqlite3");
  Screen::setSize(540, 960);
  Engine::instance().setBackend(std::make_unique<HeadlessBackend>(static_cast<float>(kFrameSeconds)));
  VantorAdsSDK::VantorAdsBridge::setInstance(VantorAdsSDK::createInstance("desktop", {false, AdManager::displayIds()}));
  GameHelp::Skip = true;
  GameSetup::registerComponents();
  if (!GameSetup::loadMainScene()) {
    std::cerr << "sim_bench: no main scene under " << settings.assets << "\n";
    std::exit(1);
  }
}

int oneRun(const Settings& settings) {
  char pattern[] = "/tmp/sim_bench.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return 1;
  const std::string dataDir = made;
  // The game's log lines go to the log file and standard output, as in a headless run; keep the terminal quiet.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;

  startGame(settings, dataDir);
  Engine& engine = Engine::instance();
  const long long frames = static_cast<long long>(settings.hours * 3600.0 / kFrameSeconds);
  const long long orderFrames = std::max(1LL, static_cast<long long>(settings.orderEvery / kFrameSeconds + 0.5));

  engine.step();
  const double firstFrameMs = static_cast<double>(monotonicNs() - settings.spawnedAtNs) / 1e6;
  const double firstFrameCpuMs = cpuSeconds() * 1e3;

  // Memory once a hundred sites stand, and every hundred sites after.
  std::map<int, double> rssAtSites;
  const auto begin = Clock::now();
  const double cpuBegin = cpuSeconds();
  for (long long frame = 1; frame < frames; ++frame) {
    if ((frame - 1) % orderFrames == 0) {
      // The player answers what waits for an answer (the tenth site's free-building offer pauses building
      // until then) and orders again.
      ScriptDriver::instance().execute("gift close");
      Player::getInstance().build(1);
      const int sites = Player::getInstance().getBuildTotalCount();
      if (sites > 0 && sites % 100 == 0 && !rssAtSites.count(sites)) rssAtSites[sites] = statusMiB("VmRSS");
    }
    engine.step();
  }
  const double gameWall = std::chrono::duration<double>(Clock::now() - begin).count();
  const double gameCpu = cpuSeconds() - cpuBegin;
  const int sites = Player::getInstance().getBuildTotalCount();
  const double peak = statusMiB("VmHWM");

  // The same number of frames with nothing in the scene.
  ProcessState::reset();
  Engine::instance().setBackend(std::make_unique<HeadlessBackend>(static_cast<float>(kFrameSeconds)));
  const auto bareBegin = Clock::now();
  const double bareCpuBegin = cpuSeconds();
  for (long long frame = 1; frame < frames; ++frame) engine.step();
  const double bareWall = std::chrono::duration<double>(Clock::now() - bareBegin).count();
  const double bareCpu = cpuSeconds() - bareCpuBegin;

  PrefStore::instance().close();
  Log::closeFile();
  std::filesystem::remove_all(dataDir);

  std::ofstream out(settings.out);
  const double gameSeconds = static_cast<double>(frames - 1) * kFrameSeconds;
  out << "speedup " << gameSeconds / gameWall << "\n"
      << "speedup_cpu " << gameSeconds / gameCpu << "\n"
      << "ratio " << gameWall / bareWall << "\n"
      << "ratio_cpu " << gameCpu / bareCpu << "\n"
      << "frame_us " << gameWall / static_cast<double>(frames - 1) * 1e6 << "\n"
      << "frame_cpu_us " << gameCpu / static_cast<double>(frames - 1) * 1e6 << "\n"
      << "bare_frame_us " << bareWall / static_cast<double>(frames - 1) * 1e6 << "\n"
      << "first_frame_ms " << firstFrameMs << "\n"
      << "first_frame_cpu_ms " << firstFrameCpuMs << "\n"
      << "sites " << sites << "\n"
      << "peak_mib " << peak << "\n";
  for (const auto& [count, mib] : rssAtSites) out << "rss_mib_at_" << count << " " << mib << "\n";
  return 0;
}

std::map<std::string, double> spawnRun(const Settings& settings, const std::string& self) {
  const std::string out = std::filesystem::temp_directory_path() / ("sim_bench_run." + std::to_string(getpid()));
  std::vector<std::string> args = {self, "--one-run", "--hours", std::to_string(settings.hours), "--order-every",
                                   std::to_string(settings.orderEvery), "--assets", settings.assets, "--out", out,
                                   "--spawned-at", std::to_string(monotonicNs())};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  std::map<std::string, double> figures;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return figures;
  std::ifstream in(out);
  std::string key;
  double value = 0.0;
  while (in >> key >> value) figures[key] = value;
  std::filesystem::remove(out);
  return figures;
}

// The whole game process to its first frame and exit, against a process that does nothing.
double processMs(const std::string& command) {
  const auto begin = Clock::now();
  const int status = std::system(command.c_str());
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  return status == 0 ? ms : -1.0;
}

void printSpread(const std::string& name, std::vector<double> values, const char* unit) {
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  std::printf("%-22s median %10.2f  min %10.2f  max %10.2f %s\n", name.c_str(), values[values.size() / 2],
              values.front(), values.back(), unit);
}

bool parse(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--one-run") settings.oneRun = true;
    else if (arg == "--hours" && hasValue) settings.hours = std::atof(argv[++i]);
    else if (arg == "--runs" && hasValue) settings.runs = std::atoi(argv[++i]);
    else if (arg == "--order-every" && hasValue) settings.orderEvery = std::atof(argv[++i]);
    else if (arg == "--assets" && hasValue) settings.assets = argv[++i];
    else if (arg == "--game" && hasValue) settings.game = argv[++i];
    else if (arg == "--out" && hasValue) settings.out = argv[++i];
    else if (arg == "--spawned-at" && hasValue) settings.spawnedAtNs = std::atoll(argv[++i]);
    else return false;
  }
  return settings.hours > 0.0 && settings.runs > 0 && settings.orderEvery > 0.0;
}
}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    std::cerr << "usage: sim_bench [--hours H] [--runs N] [--order-every S] [--assets DIR] [--game BIN]\n";
    return 2;
  }
  if (settings.oneRun) return oneRun(settings);

  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::printf("sim_bench: %.3g h of game, an order of kind 1 every %.3g s, %d runs\n", settings.hours,
              settings.orderEvery, settings.runs);
  std::fflush(stdout);
  std::map<std::string, std::vector<double>> figures;
  for (int run = 0; run < settings.runs; ++run) {
    const auto result = spawnRun(settings, self);
    if (result.empty()) {
      std::cerr << "sim_bench: run " << run + 1 << " failed\n";
      return 1;
    }
    std::printf("run %d:", run + 1);
    for (const auto& [key, value] : result) {
      figures[key].push_back(value);
      std::printf(" %s=%.4g", key.c_str(), value);
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  const std::string game = std::string("d=$(mktemp -d); '") + settings.game + "' --headless --frames 1 --assets '" +
                           settings.assets + "' --data-dir \"$d\" > /dev/null 2>&1; s=$?; rm -rf \"$d\"; exit $s";
  std::vector<double> processRuns, emptyRuns;
  for (int run = 0; run < std::max(5, settings.runs); ++run) {
    processRuns.push_back(processMs(game));
    emptyRuns.push_back(processMs("d=$(mktemp -d); true; rm -rf \"$d\""));
  }

  printSpread("speed-up (game s/s)", figures["speedup"], "x real time");
  printSpread("speed-up, CPU time", figures["speedup_cpu"], "x real time (game s per CPU s)");
  printSpread("game/bare frame", figures["ratio"], "");
  printSpread("game/bare, CPU time", figures["ratio_cpu"], "");
  printSpread("game frame", figures["frame_us"], "us");
  printSpread("game frame, CPU time", figures["frame_cpu_us"], "us");
  printSpread("bare frame", figures["bare_frame_us"], "us");
  printSpread("first frame", figures["first_frame_ms"], "ms from process start");
  printSpread("first frame, CPU time", figures["first_frame_cpu_ms"], "ms of CPU from process start");
  printSpread("trackfall --frames 1", processRuns, "ms, whole process");
  printSpread("empty process", emptyRuns, "ms, the same shell line");
  printSpread("sites built", figures["sites"], "");
  printSpread("peak memory", figures["peak_mib"], "MiB");
  for (const int sites : {100, 500, 1000, 2000})
    printSpread("memory at " + std::to_string(sites) + " sites", figures["rss_mib_at_" + std::to_string(sites)],
                "MiB");
  return 0;
}
