#include "LiveGame.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <sstream>

namespace {
// A sanitized game on a loaded machine can take a while for a long "seconds"; a hung one is not waited on.
constexpr int kSilenceMs = 120000;
}  // namespace

LiveGame::LiveGame(const std::vector<std::string>& extraArgs, const std::string& dataDir) {
  // A game that has ended must fail the test, not kill it with SIGPIPE on the next line sent.
  signal(SIGPIPE, SIG_IGN);
  int toGame[2];
  int fromGame[2];
  if (pipe(toGame) != 0 || pipe(fromGame) != 0) return;
  std::vector<std::string> args = {TRACKFALL_BINARY, "--headless", "--assets", TRACKFALL_ASSET_DIR,
                                   "--data-dir",     dataDir,      "--script", "-"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  mPid = fork();
  if (mPid == 0) {
    dup2(toGame[0], STDIN_FILENO);
    dup2(fromGame[1], STDOUT_FILENO);
    dup2(fromGame[1], STDERR_FILENO);
    for (const int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(toGame[0]);
  close(fromGame[1]);
  mToGame = toGame[1];
  mFromGame = fromGame[0];
  // The game has set itself up in its first frame; before it, a dump holds the engine alone.
  send("frames 1\n");
}

LiveGame::~LiveGame() {
  if (mToGame >= 0) close(mToGame);
  if (mFromGame >= 0) close(mFromGame);
  if (mPid > 0) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
}

void LiveGame::send(const std::string& lines) {
  size_t written = 0;
  while (mToGame >= 0 && written < lines.size()) {
    const ssize_t got = write(mToGame, lines.data() + written, lines.size() - written);
    if (got <= 0) return;
    written += static_cast<size_t>(got);
  }
}

bool LiveGame::readLine(std::string& line) {
  for (;;) {
    const size_t end = mPending.find('\n');
    if (end != std::string::npos) {
      line = mPending.substr(0, end);
      mPending.erase(0, end + 1);
      mLines.push_back(line);
      return true;
    }
    pollfd wait{mFromGame, POLLIN, 0};
    if (mFromGame < 0 || poll(&wait, 1, kSilenceMs) <= 0) return false;
    std::array<char, 65536> buffer;
    const ssize_t got = read(mFromGame, buffer.data(), buffer.size());
    if (got <= 0) return false;
    mPending.append(buffer.data(), static_cast<size_t>(got));
  }
}

nlohmann::json LiveGame::dump() {
  send("dump\n");
  std::string line;
  while (readLine(line))
    if (line.rfind("dump ", 0) == 0) return nlohmann::json::parse(line.substr(5), nullptr, false);
  return nullptr;
}

nlohmann::json LiveGame::waitFor(const Condition& holds, double limit, double step) {
  for (double waited = 0.0; waited <= limit; waited += step) {
    nlohmann::json state = dump();
    if (state.is_null()) return state;
    if (holds(state)) return state;
    std::ostringstream wait;
    wait << "seconds " << step << "\n";
    send(wait.str());
  }
  return nullptr;
}

int LiveGame::quit() {
  send("quit\n");
  close(mToGame);
  mToGame = -1;
  std::string line;
  while (readLine(line)) {
  }
  int status = 0;
  if (waitpid(mPid, &status, 0) != mPid) return -1;
  mPid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t LiveGame::count(const std::string& line) const {
  return static_cast<size_t>(std::count(mLines.begin(), mLines.end(), line));
}

std::string LiveGame::tail(size_t lineCount) const {
  std::string text;
  // A whole dump is too long to read in a failure message; its start says which one it was.
  constexpr size_t kLongest = 300;
  for (size_t i = mLines.size() > lineCount ? mLines.size() - lineCount : 0; i < mLines.size(); ++i)
    text += (mLines[i].size() > kLongest ? mLines[i].substr(0, kLongest) + " ..." : mLines[i]) + "\n";
  return text;
}
