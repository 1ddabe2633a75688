// The kill test: a child game plays a random script (orders, upgrades, holds on the world, time passing)
// while this process SIGKILLs it at random moments, some of them timed to fall inside a commit of the
// store. After every kill the store must hold exactly one complete saved state, the last or, when the
// kill cut a commit short, the one before it; progress never falls behind the last complete save, no
// store is ever found damaged, and the next start plays on from it.
//
//   kill_test --game BIN --assets DIR [--kills N] [--seed S] [--max-delay SECONDS] [--keep DIR]

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;
using Clock = std::chrono::steady_clock;

namespace {
struct Settings {
  std::string game;
  std::string assets;
  int kills = 50;
  unsigned seed = 1;
  double maxDelay = 1.2;
  std::string keep;
};

struct Figures {
  int kills = 0;
  int whole = 0;
  int commitsCut = 0;  // the kill fell inside a commit: the store held the state before it
  int progressLost = 0;
  int cleanRestarts = 0;
  int backupsChecked = 0;
  int failures = 0;
};

std::optional<Settings> parseArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--game") settings.game = value;
    else if (name == "--assets") settings.assets = value;
    else if (name == "--kills") settings.kills = std::atoi(value.c_str());
    else if (name == "--seed") settings.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    else if (name == "--max-delay") settings.maxDelay = std::atof(value.c_str());
    else if (name == "--keep") settings.keep = value;
    else return std::nullopt;
  }
  if (argc % 2 == 0 || settings.game.empty() || settings.assets.empty() || settings.kills <= 0) return std::nullopt;
  return settings;
}

// A random stretch of play; the child that reaches its end quits, which is a clean restart.
std::string makeScript(std::mt19937& random, bool shortRun) {
  std::ostringstream script;
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  script << "frames " << pick(1, 60) << "\n";
  const int steps = shortRun ? pick(5, 20) : 400;
  for (int step = 0; step < steps; ++step) {
    switch (pick(0, 9)) {
      case 0:
      case 1:
      case 2: script << "press Main/Bottom/BuildList/Item" << pick(1, 3) << "\n"; break;
      case 3: script << "press Main/Bottom/Upgrade/Button\n"; break;
      case 4: script << "clock +" << pick(1, 900) << "\n"; break;
      case 5:
        script << "pointer down 270 " << pick(300, 700) << "\nframes " << pick(5, 60) << "\npointer up 270 400\n";
        break;
      default: script << "frames " << pick(1, 90) << "\n"; break;
    }
  }
  script << "quit\n";
  return script.str();
}

// The complete lines of the journal; a line a kill cut short has no newline and is dropped.
std::vector<Values> readJournal(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Values> states;
  size_t start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos) {
    const auto line = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
    if (line.is_object()) states.push_back(line.get<Values>());
    start = end + 1;
  }
  return states;
}

size_t fileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

size_t countLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  size_t lines = 0;
  char c;
  while (in.get(c)) lines += c == '\n';
  return lines;
}

// Opens the store as the game would (a hot journal is rolled back) and reads every row.
// A store the game had not yet given its table (or even its file) is an empty one.
std::optional<Values> readStore(const std::string& path, std::string& problem) {
  if (!fs::exists(path)) return Values{};
  sqlite3* db = nullptr;
  std::optional<Values> values;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    const bool sound = check && sqlite3_step(check) == SQLITE_ROW &&
                       std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* table = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", -1, &table, nullptr);
    const bool hasTable = table && sqlite3_step(table) == SQLITE_ROW;
    sqlite3_finalize(table);
    if (sound && !hasTable) values.emplace();
    if (sound && hasTable && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &read, nullptr) == SQLITE_OK) {
      values.emplace();
      int step;
      while ((step = sqlite3_step(read)) == SQLITE_ROW)
        (*values)[reinterpret_cast<const char*>(sqlite3_column_text(read, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
      if (step != SQLITE_DONE) values.reset();
    }
    sqlite3_finalize(read);
  }
  if (!values) problem = db ? sqlite3_errmsg(db) : "cannot open";
  sqlite3_close(db);
  return values;
}

long long numberOf(const Values& values, const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? 0 : std::atoll(found->second.c_str());
}

std::string differences(const Values& found, const Values& expected) {
  std::ostringstream out;
  for (const auto& [key, value] : expected)
    if (!found.count(key) || found.at(key) != value)
      out << " " << key << "=" << (found.count(key) ? found.at(key) : "(none)") << " want " << value;
  for (const auto& [key, value] : found)
    if (!expected.count(key)) out << " " << key << "=" << value << " unexpected";
  return out.str();
}

pid_t startGame(const Settings& settings, const fs::path& work, long long clock, unsigned seed) {
  const std::string data = (work / "data").string();
  const std::string script = (work / "script.txt").string();
  const std::string journal = (work / "journal").string();
  const std::string output = (work / "run.log").string();
  const std::string clockText = std::to_string(clock);
  const std::string seedText = std::to_string(seed);
  const pid_t child = fork();
  if (child != 0) return child;
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  execl(settings.game.c_str(), settings.game.c_str(), "--headless", "--assets", settings.assets.c_str(),
        "--data-dir", data.c_str(), "--script", script.c_str(), "--save-journal", journal.c_str(), "--clock",
        clockText.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// Kills at a random moment, or a little after the child has begun its n-th commit; answers the wait status
// and whether the child was still running when the kill came.
int killAtRandom(pid_t child, const std::string& journal, std::mt19937& random, double maxDelay, bool& killed) {
  const bool inCommit = std::uniform_int_distribution<int>(0, 9)(random) < 4;
  const size_t commitsToWait = std::uniform_int_distribution<size_t>(1, 3)(random);
  const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random));
  const auto deadline =
      Clock::now() + std::chrono::microseconds(static_cast<long long>(
                         std::uniform_real_distribution<double>(0.0, maxDelay)(random) * 1e6));
  const auto giveUp = Clock::now() + std::chrono::seconds(5);
  const size_t startLines = countLines(journal);
  size_t seenSize = fileSize(journal);
  size_t commitsSeen = 0;
  int status = 0;
  while (true) {
    if (waitpid(child, &status, WNOHANG) == child) {
      killed = false;
      return status;
    }
    const auto now = Clock::now();
    bool due = inCommit ? now >= giveUp : now >= deadline;
    if (inCommit && fileSize(journal) != seenSize) {
      seenSize = fileSize(journal);
      commitsSeen = countLines(journal) - startLines;
      if (commitsSeen >= commitsToWait) {
        const auto until = Clock::now() + after;
        while (Clock::now() < until) {
        }
        due = true;
      }
    }
    if (due) break;
    std::this_thread::sleep_for(std::chrono::microseconds(inCommit ? 50 : 500));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return status;
}

std::string tailOf(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 1500 ? text.substr(text.size() - 1500) : text;
}

bool outputIsClean(const std::string& path, std::string& badLine) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("PrefStore:", 0) == 0 || line.rfind("script:", 0) == 0 || line.find("runtime error") != std::string::npos ||
        line.find("AddressSanitizer") != std::string::npos) {
      badLine = line;
      return false;
    }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parseArguments(argc, argv);
  if (!parsed) {
    std::cerr << "usage: kill_test --game BIN --assets DIR [--kills N] [--seed S] [--max-delay SECONDS] [--keep DIR]\n";
    return 2;
  }
  const Settings& settings = *parsed;
  std::mt19937 random(settings.seed);
  const fs::path work = settings.keep.empty()
                            ? fs::temp_directory_path() / ("trackfall-kill-" + std::to_string(getpid()))
                            : fs::path(settings.keep);
  fs::remove_all(work);
  fs::create_directories(work / "data");
  const std::string store = (work / "data" / "prefs.sqlite3").string();
  const std::string journal = (work / "journal").string();
  const auto started = Clock::now();

  Figures figures;
  long long clock = 1800000000;
  long long bestBuildCount = 0;
  auto fail = [&figures, &work](const std::string& what) {
    ++figures.failures;
    std::cout << "kill_test: FAIL " << what << "\n--- last output ---\n" << tailOf((work / "run.log").string()) << "\n";
  };
  while (figures.kills < settings.kills && figures.failures == 0) {
    const bool shortRun = std::uniform_int_distribution<int>(0, 9)(random) == 0;
    std::ofstream(work / "script.txt") << makeScript(random, shortRun);
    const pid_t child = startGame(settings, work, clock, random());
    bool killed = false;
    const int status = killAtRandom(child, journal, random, settings.maxDelay, killed);
    if (killed) {
      ++figures.kills;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ++figures.cleanRestarts;
    } else {
      fail("the game ended by itself with status " + std::to_string(status));
      break;
    }

    std::string badLine;
    if (!outputIsClean((work / "run.log").string(), badLine)) fail("the game logged: " + badLine);
    for (const auto& entry : fs::directory_iterator(work / "data"))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        fail("a store was found damaged: " + entry.path().string());

    std::string problem;
    const auto found = readStore(store, problem);
    const std::vector<Values> states = readJournal(journal);
    const Values last = states.empty() ? Values{} : states.back();
    const Values beforeLast = states.size() < 2 ? Values{} : states[states.size() - 2];
    if (!found) {
      fail("the store cannot be read: " + problem);
    } else if (*found == last) {
      ++figures.whole;
    } else if (*found == beforeLast) {
      ++figures.whole;
      ++figures.commitsCut;
    } else {
      fail("the store holds no complete saved state:" + differences(*found, last));
    }
    // The last complete save is at least the one before the last commit begun.
    const long long floor = numberOf(beforeLast, "PlayerBuildCount");
    if (found && numberOf(*found, "PlayerBuildCount") < floor) {
      ++figures.progressLost;
      fail("progress went back past the last complete save");
    }
    if (found) bestBuildCount = std::max(bestBuildCount, numberOf(*found, "PlayerBuildCount"));
    // What the store holds is where the next run starts from, whichever of the two states it was.
    if (found) std::ofstream(journal, std::ios::trunc) << nlohmann::json(*found).dump() << "\n";
    for (int slot = 1; slot <= 3; ++slot) {
      const std::string backup = store + ".backup" + std::to_string(slot);
      if (!fs::exists(backup)) continue;
      ++figures.backupsChecked;
      if (!readStore(backup, problem)) fail("backup " + backup + " cannot be read: " + problem);
    }

    // Time passes between runs; now and then the clock jumps a day ahead or is set back an hour.
    if (found) clock = std::max(clock, numberOf(*found, "GameSaveTime"));
    const int jump = std::uniform_int_distribution<int>(0, 19)(random);
    clock += jump == 0 ? 86400 + 3600 : jump == 1 ? -3600 : std::uniform_int_distribution<int>(0, 900)(random);
  }
  if (figures.failures == 0 && bestBuildCount == 0) fail("no site was ever built: the game does not play on");

  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::cout << "kill_test: kills " << figures.kills << ", saves found whole " << figures.whole << ", kills inside a commit "
            << figures.commitsCut << ", progress lost " << figures.progressLost << ", clean restarts "
            << figures.cleanRestarts << ", backups checked " << figures.backupsChecked << ", sites built "
            << bestBuildCount << ", failures " << figures.failures << ", " << seconds << " s\n";
  if (figures.failures == 0 && settings.keep.empty()) fs::remove_all(work);
  return figures.failures == 0 ? 0 : 1;
}
