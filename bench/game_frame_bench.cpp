// Frame cost of the real game in a real window: the game binary runs with --bench under the X display
// (make bench starts an Xvfb for it) on two pinned cores with Mesa's software rasteriser, once per phase of
// a fixed-seed play-through, each phase reached from a save written here and a script. The game prints the
// median, 99th percentile and worst unpaced frame of the phase against empty-scene frames timed in the same
// process. Then the time from starting the process to its first presented frame, from a fresh data
// directory and again from the same one (where the compiled shader programs are kept).
//
//   game_frame_bench [--runs N] [--frames N] [--sizes 540x960,1080x1920] [--phases a,b,...]
//                    [--game BIN] [--baseline-game BIN] [--shots DIR] [--starts N]
//
// With --baseline-game (e.g. a build of main before a change) both binaries run each phase in turn, and
// every figure gets the ratio to the baseline's in the same run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TwoCores.h"
#include "engine/PrefStore.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Keys = std::vector<std::pair<std::string, std::string>>;

constexpr long long kClock = 1800000000;  // the local clock every run starts at

struct Phase {
  std::string name;
  Keys save;           // written into the data directory before the game starts
  std::string script;  // reaches the phase's moment; "bench" follows
};

// A new game whose player has seen the notice of the second kind, so nothing covers the world.
const Keys kNewPlayer = {{"PlayerUnlockBuildId", "2"}};

// A player 1 050 sites in: every kind of the demo ordered hundreds of times and upgraded, five orders
// queued, the region of scene 10 of the sequence, the save written just now (no catch-up).
Keys lateGame() {
  const std::string now = std::to_string(kClock);
  return {{"GameRegionList", "Region2-2,Region2-3"},
          {"GameBuildList", "Build4-2"},
          {"GameSceneIndex", "10"},
          {"GameBuildStartTime", "0"},
          {"GameBlockGoldTotalPool", "0"},
          {"GameBuildCount", "0"},
          {"GameOfflineIncomeIndex", "-1"},
          {"GameSaveTime", now},
          {"PlayerResources", "2400,1800,900,400,120,-1,-1,-1,-1,-1"},
          {"PlayerBuildLevel", "80,62,45,31,22"},
          {"PlayerBuild", "400,300,200,100,50"},
          {"PlayerBuildGrade", "1,1,1,1,1"},
          {"PlayerBuildQueue", "5,4,3,2,1"},
          {"PlayerBuildCount", "1050"},
          {"PlayerGoldLastTime", now},
          {"PlayerGoldPool", "0"},
          {"PlayerGold", "3.2E+13"},
          {"PlayerDiamon", "0"},
          {"PlayerUnlockBuildId", "5"}};
}

std::vector<Phase> allPhases() {
  return {
      {"new-game", kNewPlayer, "seconds 4\n"},
      {"first-site", kNewPlayer, "seconds 3\norder 1\nseconds 4\n"},
      {"station-rising", kNewPlayer, "seconds 3\norder 1\nseconds 17\n"},
      {"build-menu", kNewPlayer, "seconds 3\npress Main/Bottom/BuildMenu\nseconds 1\n"},
      // The restart offers the queue's offline earnings first; Close takes them.
      {"late-game", lateGame(), "seconds 4.5\npress Other/UIOffline(Clone)/Menu/Close\nseconds 5\n"},
  };
}

struct Output {
  std::string text;
  double markerMs = -1.0;  // from starting the process to the line holding the marker
  int exitCode = -1;
};

// Runs `args` with stdout and stderr on a pipe; notes when a line first holds `marker`.
Output run(const std::vector<std::string>& args, const std::string& marker) {
  Output out;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return out;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    out.text = std::string("cannot start ") + args[0] + ": " + std::strerror(spawned);
    return out;
  }
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0) {
    out.text.append(buffer, static_cast<size_t>(got));
    if (out.markerMs < 0.0 && !marker.empty() && out.text.find(marker) != std::string::npos)
      out.markerMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return out;
}

struct Figures {
  double median = 0, p99 = 0, most = 0, empty = 0;
  int worldDraws = 0, interfaceDraws = 0;
};

// The game's line "bench LABEL frames N median_ms M p99_ms P max_ms X empty_ms E ratio R world_draws W ui_draws U".
std::optional<Figures> figuresIn(const std::string& text, const std::string& label) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word, name;
    words >> word >> name;
    if (word != "bench" || name != label) continue;
    std::map<std::string, double> values;
    for (std::string key; words >> key;) words >> values[key];
    return Figures{values["median_ms"], values["p99_ms"], values["max_ms"], values["empty_ms"],
                   static_cast<int>(values["world_draws"]), static_cast<int>(values["ui_draws"])};
  }
  return std::nullopt;
}

struct Settings {
  int runs = 3, frames = 150, starts = 3;
  std::vector<std::string> sizes = {"540x960", "1080x1920"};
  std::vector<std::string> phases;
  std::string game = TRACKFALL_BINARY, baseline, shots;
};

const fs::path& scratchRoot() {
  static const fs::path root = fs::temp_directory_path() / ("game_frame_bench." + std::to_string(getpid()));
  return root;
}

fs::path freshDirectory(const std::string& name) {
  static int made = 0;
  fs::path dir = scratchRoot() / (name + "." + std::to_string(++made));
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> gameArgs(const std::string& game, const fs::path& data, const std::string& size) {
  return {game, "--assets", TRACKFALL_ASSET_DIR, "--data-dir", data.string(), "--size", size, "--seed", "1",
          "--clock", std::to_string(kClock), "--tutorial", "off", "--ads", "inert"};
}

std::optional<Figures> runPhase(const Settings& settings, const std::string& game, const Phase& phase,
                                const std::string& size, const std::string& shot) {
  const fs::path dir = freshDirectory(phase.name);
  const fs::path data = dir / "data";
  fs::create_directories(data);
  {
    PrefStore store;
    if (!store.open((data / "prefs.sqlite3").string())) return std::nullopt;
    for (const auto& [key, value] : phase.save) store.set(key, value);
    store.close();
  }
  const fs::path script = dir / "script.txt";
  std::ofstream(script) << phase.script << "bench " << phase.name << " " << settings.frames << "\n"
                        << (shot.empty() ? "" : "screenshot " + shot + "\n") << "quit\n";
  std::vector<std::string> args = gameArgs(game, data, size);
  args.insert(args.end(), {"--bench", "--script", script.string()});
  const Output out = run(args, "");
  const auto figures = figuresIn(out.text, phase.name);
  if (!figures) std::cerr << "game_frame_bench: " << phase.name << " at " << size << " gave no figures (exit "
                          << out.exitCode << "):\n" << out.text.substr(out.text.size() > 3000 ? out.text.size() - 3000 : 0) << "\n";
  return figures;
}

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// "median [min..max]" of several runs.
std::string spread(const std::vector<double>& values) {
  if (values.empty()) return "-";
  char text[96];
  std::snprintf(text, sizeof(text), "%.2f [%.2f..%.2f]", medianOf(values), *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
}

struct Series {
  std::vector<double> median, p99, most, empty, ratioToEmpty;
  int worldDraws = 0, interfaceDraws = 0;
  void add(const Figures& f) {
    median.push_back(f.median);
    p99.push_back(f.p99);
    most.push_back(f.most);
    empty.push_back(f.empty);
    ratioToEmpty.push_back(f.empty > 0 ? f.median / f.empty : 0.0);
    worldDraws = std::max(worldDraws, f.worldDraws);
    interfaceDraws = std::max(interfaceDraws, f.interfaceDraws);
  }
};

void printSeries(const std::string& who, const Series& s) {
  std::cout << "  " << who << ": median_ms " << spread(s.median) << "  p99_ms " << spread(s.p99) << "  max_ms "
            << spread(s.most) << "  empty_ms " << spread(s.empty) << "  x_empty " << spread(s.ratioToEmpty)
            << "  draws world " << s.worldDraws << " ui " << s.interfaceDraws << "\n";
}

void benchPhases(const Settings& settings) {
  for (const std::string& size : settings.sizes)
    for (const Phase& phase : allPhases()) {
      if (!settings.phases.empty() &&
          std::find(settings.phases.begin(), settings.phases.end(), phase.name) == settings.phases.end())
        continue;
      Series game, baseline;
      std::vector<double> ratio, ratioP99;
      for (int r = 0; r < settings.runs; ++r) {
        std::optional<Figures> before;
        if (!settings.baseline.empty()) {
          before = runPhase(settings, settings.baseline, phase, size, "");
          if (before) baseline.add(*before);
        }
        const std::string shot = settings.shots.empty() || r > 0
                                     ? std::string()
                                     : (fs::path(settings.shots) / (size + "-" + phase.name + ".png")).string();
        const auto now = runPhase(settings, settings.game, phase, size, shot);
        if (now) game.add(*now);
        if (before && now && before->median > 0 && before->p99 > 0) {
          ratio.push_back(now->median / before->median);
          ratioP99.push_back(now->p99 / before->p99);
        }
      }
      std::cout << phase.name << " " << size << " (" << settings.runs << " runs of " << settings.frames << " frames)\n";
      printSeries("game    ", game);
      if (!settings.baseline.empty()) {
        printSeries("baseline", baseline);
        std::cout << "  game/baseline: median " << spread(ratio) << "  p99 " << spread(ratioP99) << "\n";
      }
      std::cout.flush();
    }
}

// From starting the process to its first presented frame: the first start in a fresh data directory (and a
// fresh driver cache), then a second start with both as the first left them. With a baseline the two builds
// take turns, start by start, so that a busy minute of the machine falls on both.
void benchFirstFrame(const Settings& settings) {
  std::vector<std::pair<std::string, std::string>> games = {{"game    ", settings.game}};
  if (!settings.baseline.empty()) games.emplace_back("baseline", settings.baseline);
  std::vector<std::vector<double>> first(games.size()), second(games.size());
  for (int r = 0; r < settings.starts; ++r)
    for (size_t g = 0; g < games.size(); ++g) {
      const std::string& binary = games[g].second;
      const fs::path dir = freshDirectory("start");
      setenv("MESA_SHADER_CACHE_DIR", (dir / "mesa").c_str(), 1);
      std::vector<std::string> args = gameArgs(binary, dir / "data", settings.sizes.front());
      args.insert(args.end(), {"--frames", "2", "--verbose"});
      for (std::vector<double>* series : {&first[g], &second[g]}) {
        const Output out = run(args, "SdlBackend: first frame presented");
        if (out.markerMs < 0) std::cerr << "game_frame_bench: no first frame from " << binary << ":\n" << out.text << "\n";
        else series->push_back(out.markerMs);
      }
    }
  unsetenv("MESA_SHADER_CACHE_DIR");
  for (size_t g = 0; g < games.size(); ++g)
    std::cout << "first frame " << settings.sizes.front() << " " << games[g].first << ": first start_ms "
              << spread(first[g]) << "  second start_ms " << spread(second[g]) << "\n";
  if (games.size() == 2 && first[0].size() == first[1].size() && second[0].size() == second[1].size()) {
    std::vector<double> firstRatio, secondRatio;
    for (size_t r = 0; r < first[0].size(); ++r) firstRatio.push_back(first[0][r] / first[1][r]);
    for (size_t r = 0; r < second[0].size(); ++r) secondRatio.push_back(second[0][r] / second[1][r]);
    std::cout << "first frame game/baseline: first start " << spread(firstRatio) << "  second start "
              << spread(secondRatio) << "\n";
  }
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

std::optional<Settings> parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    if (flag == "--runs") s.runs = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--frames") s.frames = std::max(10, std::atoi(value.c_str()));
    else if (flag == "--starts") s.starts = std::max(0, std::atoi(value.c_str()));
    else if (flag == "--sizes") s.sizes = splitList(value);
    else if (flag == "--phases") s.phases = splitList(value);
    else if (flag == "--game") s.game = fs::absolute(value).string();
    else if (flag == "--baseline-game") s.baseline = fs::absolute(value).string();
    else if (flag == "--shots") s.shots = fs::absolute(value).string();
    else return std::nullopt;
  }
  if (s.sizes.empty()) return std::nullopt;
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  const auto settings = parse(argc, argv);
  if (!settings) {
    std::cerr << "usage: game_frame_bench [--runs N] [--frames N] [--starts N] [--sizes WxH,...] [--phases a,b,...]\n"
                 "                        [--game BIN] [--baseline-game BIN] [--shots DIR]\n";
    return 2;
  }
  if (!std::getenv("DISPLAY")) {
    std::cerr << "game_frame_bench: needs an X display; `make bench` runs it under xvfb-run\n";
    return 1;
  }
  limitToTwoCores();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  if (!settings->shots.empty()) fs::create_directories(settings->shots);
  benchPhases(*settings);
  if (settings->starts > 0) benchFirstFrame(*settings);
  std::error_code ignored;
  fs::remove_all(scratchRoot(), ignored);
  return 0;
}
