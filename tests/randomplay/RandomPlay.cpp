// Random play: drives a headless game through its script interface with random presses on every button
// the dump shows as active and random holds on the world, and checks the game's invariants after every
// step (a game that quits by itself, as after the options' Delete, starts again): the queue holds at most five, gold and amounts are finite and never negative, levels are at least
// 1, live objects stay bounded, the loading screen closes and something is always left to press, and no
// error line is logged.
//
//   random_play --game BIN --assets DIR [--frames N] [--seed S]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr long long kMostObjects = 20000;
constexpr long long kLoadingFrames = 6000;  // a day of catch-up takes about 4 400
// Counted over successive steps without buttons and outside loading; one dump with a button starts
// the count again.
constexpr long long kNothingToPressFrames = 300;

// The child process and this side's ends of its two pipes. A failed start leaves the streams null,
// which main checks after the first start.
struct Game {
  pid_t pid = -1;
  FILE* commands = nullptr;
  FILE* output = nullptr;
};

// Runs the game with its script read from stdin, and joins stdout and stderr in one pipe so that
// readDump sees dumps and error lines in a single stream. The clock is fixed and the seed passed
// on, so neither varies between runs with the same arguments.
Game startGame(const std::string& binary, const std::string& assets, const std::string& data, unsigned seed) {
  int toGame[2], fromGame[2];
  if (pipe(toGame) != 0 || pipe(fromGame) != 0) return {};
  Game game;
  game.pid = fork();
  if (game.pid == 0) {
    dup2(toGame[0], STDIN_FILENO);
    dup2(fromGame[1], STDOUT_FILENO);
    dup2(fromGame[1], STDERR_FILENO);
    // If the child kept the write end of its own input, it would never see end of file there.
    close(toGame[1]);
    close(fromGame[0]);
    const std::string seedText = std::to_string(seed);
    execl(binary.c_str(), binary.c_str(), "--headless", "--assets", assets.c_str(), "--data-dir", data.c_str(),
          "--script", "-", "--seed", seedText.c_str(), "--clock", "1800000000", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and the nonzero status tells a failed start from a normal quit.
    _exit(127);
  }
  // The parent gives up the child's ends: with its own copy of the write end open, getline in
  // readDump would wait forever after the game has ended.
  close(toGame[0]);
  close(fromGame[1]);
  game.commands = fdopen(toGame[1], "w");
  game.output = fdopen(fromGame[0], "r");
  return game;
}

// rfind from position 0 can match only at the start, so "script:" counts as a prefix, while the
// other texts count anywhere in the line.
bool isErrorLine(const std::string& line) {
  return line.rfind("script:", 0) == 0 || line.find("runtime error") != std::string::npos ||
         line.find("AddressSanitizer") != std::string::npos || line.find("ERROR") != std::string::npos;
}

// Reads up to the next dump; answers it, or a discarded value when the game ended first.
std::vector<std::string> lastLines;  // the game's last log lines, shown when it ends early

// Blocks until a dump line arrives or the output ends. Lines before the dump go into lastLines,
// which keeps the newest 20, and error lines also into errors. A dump that cannot be parsed is
// answered as discarded too, just like an ended game.
json readDump(Game& game, std::vector<std::string>& errors) {
  char* buffer = nullptr;
  size_t capacity = 0;
  json dump = json::value_t::discarded;
  ssize_t length;
  while ((length = getline(&buffer, &capacity, game.output)) > 0) {
    std::string line(buffer, static_cast<size_t>(length));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("dump ", 0) == 0) {
      dump = json::parse(line.substr(5), nullptr, false);
      break;
    }
    if (isErrorLine(line)) errors.push_back(line);
    lastLines.push_back(line);
    if (lastLines.size() > 20) lastLines.erase(lastLines.begin());
  }
  // getline allocates this buffer and enlarges it as needed, so one free after the loop covers all
  // the lines read.
  free(buffer);
  return dump;
}

// The type is tested first, so a null or a text fails instead of throwing in get. The limit itself
// passes: with least 0, 0 is accepted and -0.5 is not.
bool finiteAtLeast(const json& value, double least) {
  return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= least;
}

// Every broken invariant of one dump, as text.
std::vector<std::string> check(const json& dump) {
  std::vector<std::string> broken;
  const json& player = dump["Player"];
  if (player["mBuildQueue"].size() > 5) broken.push_back("the queue holds " + player["mBuildQueue"].dump());
  for (const char* amount : {"mGold", "mGoldPool", "mSecondGold"})
    if (!finiteAtLeast(player[amount], 0.0)) broken.push_back(std::string(amount) + " is " + player[amount].dump());
  // The limit is -1 here, unlike the other amounts: -1 passes, -2 is reported.
  for (const json& units : player["mResources"])
    if (!finiteAtLeast(units, -1.0)) broken.push_back("resources " + player["mResources"].dump());
  for (const json& level : player["mBuildLevel"])
    if (!finiteAtLeast(level, 1.0)) broken.push_back("levels " + player["mBuildLevel"].dump());
  for (const char* count : {"mBuildCount", "mDiamond"})
    if (!finiteAtLeast(player[count], 0.0)) broken.push_back(std::string(count) + " is " + player[count].dump());
  const json& game = dump["Game"];
  for (const char* amount : {"mBlockGold", "mBlockGoldTotalPool", "mOfflineIncome"})
    if (!finiteAtLeast(game[amount], 0.0)) broken.push_back(std::string(amount) + " is " + game[amount].dump());
  if (!dump["Engine"]["objects"].is_number() || dump["Engine"]["objects"].get<long long>() > kMostObjects)
    broken.push_back("live objects " + dump["Engine"]["objects"].dump());
  return broken;
}
}  // namespace

// Plays in lockstep with the game: each turn checks the last dump, sends one random action ending
// in "dump", and blocks until the answer arrives. A broken invariant or a stuck screen ends the
// loop after the current turn.
int main(int argc, char** argv) {
  std::string binary, assets;
  long long frames = 10000;
  unsigned seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--game") binary = value;
    else if (name == "--assets") assets = value;
    else if (name == "--frames") frames = std::atoll(value.c_str());
    else if (name == "--seed") seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
  }
  // argc counts the program name, so complete pairs make it odd: two pairs give 5. An even count
  // means a name without its value.
  if (binary.empty() || assets.empty() || argc % 2 == 0) {
    std::cerr << "usage: random_play --game BIN --assets DIR [--frames N] [--seed S]\n";
    return 2;
  }
  // Writing to a game that has ended would otherwise kill this process; now the write fails and
  // readDump reports the end.
  signal(SIGPIPE, SIG_IGN);
  const fs::path data = fs::temp_directory_path() / ("trackfall-random-play-" + std::to_string(getpid()));
  fs::remove_all(data);
  std::mt19937 random(seed);
  // Both bounds are included. All draws come from the one generator, so adding or removing a draw
  // changes every later action for the same seed.
  auto pick = [&random](long long low, long long high) {
    return std::uniform_int_distribution<long long>(low, high)(random);
  };
  Game game = startGame(binary, assets, data.string(), seed);
  if (!game.commands || !game.output) return 2;

  long long ran = 0, presses = 0, holds = 0, failures = 0, loadingFrames = 0, nothingToPress = 0;
  std::vector<std::string> errors;
  std::fputs("frames 1\ndump\n", game.commands);
  // Without the flush the commands could stay in the stdio buffer while both processes wait for
  // each other.
  std::fflush(game.commands);
  json dump = readDump(game, errors);
  long long restarts = 0;
  while (ran < frames && failures == 0) {
    if (dump.is_discarded()) {
      // The options' Delete wipes the store and quits, as a player may: the game starts again, fresh.
      std::fclose(game.commands);
      std::fclose(game.output);
      int status = 0;
      waitpid(game.pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) break;
      ++restarts;
      // Each restart gets its own seed: started with 7, the second restart runs with 9. The data
      // directory stays the same, so the game finds what the previous run left there.
      game = startGame(binary, assets, data.string(), seed + static_cast<unsigned>(restarts));
      std::fputs("frames 1\ndump\n", game.commands);
      std::fflush(game.commands);
      dump = readDump(game, errors);
      if (dump.is_discarded()) break;
      loadingFrames = 0;
    }
    for (const std::string& broken : check(dump)) {
      std::cout << "random_play: frame " << ran << ": " << broken << "\n";
      ++failures;
    }
    const bool loading = dump["Game"]["Loading"].get<bool>();
    // Keeps the count only while loading goes on. The frames of this turn are added after the
    // step, judged by the state before it.
    loadingFrames = loading ? loadingFrames : 0;
    const json buttons = dump["Widgets"]["buttons"];  // a copy: the next dump replaces this one
    nothingToPress = buttons.empty() && !loading ? nothingToPress : 0;

    std::ostringstream step;
    const long long wait = pick(1, 6);
    long long advanced = wait;
    const long long choice = pick(0, 9);
    // With buttons shown, 0 to 6 press one, 7 and 8 hold, and 9 only waits. Without buttons, 0 to
    // 8 all become holds.
    if (choice < 7 && !buttons.empty()) {
      step << "press " << buttons[static_cast<size_t>(pick(0, static_cast<long long>(buttons.size()) - 1))].get<std::string>()
           << "\n";
      ++presses;
    } else if (choice < 9) {
      const long long x = pick(0, 539), y = pick(0, 959), held = pick(3, 60);
      step << "pointer down " << x << " " << y << "\nframes " << held << "\npointer up " << x << " " << y << "\n";
      // The held frames count as play too: a hold of 30 followed by a wait of 4 advances the run
      // by 34.
      advanced += held;
      ++holds;
    }
    step << "frames " << wait << "\ndump\n";
    std::fputs(step.str().c_str(), game.commands);
    std::fflush(game.commands);
    dump = readDump(game, errors);
    ran += advanced;
    if (loading) loadingFrames += advanced;
    if (buttons.empty() && !loading) nothingToPress += advanced;
    if (loadingFrames > kLoadingFrames) {
      std::cout << "random_play: the loading screen is still up after " << loadingFrames << " frames\n";
      ++failures;
    }
    if (nothingToPress > kNothingToPressFrames) {
      std::cout << "random_play: nothing to press for " << nothingToPress << " frames: a screen is stuck\n";
      ++failures;
    }
  }
  if (dump.is_discarded() && failures == 0) {
    std::cout << "random_play: the game ended early; its last lines:\n";
    for (const std::string& line : lastLines) std::cout << "  " << line << "\n";
    ++failures;
  }
  // Error lines do not stop the play; they are gathered along the way and each counts as a failure
  // here.
  for (const std::string& line : errors) {
    std::cout << "random_play: error line: " << line << "\n";
    ++failures;
  }
  std::fputs("quit\n", game.commands);
  std::fclose(game.commands);
  int status = 0;
  waitpid(game.pid, &status, 0);
  std::fclose(game.output);
  // WEXITSTATUS has a meaning only after a normal exit, so death by a signal is caught by the
  // first test.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cout << "random_play: the game ended with status " << status << "\n";
    ++failures;
  }
  std::cout << "random_play: seed " << seed << ", frames " << ran << ", presses " << presses << ", holds " << holds
            << ", restarts " << restarts << ", invariant failures " << failures << "\n";
  fs::remove_all(data);
  return failures == 0 ? 0 : 1;
}
