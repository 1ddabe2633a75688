#pragma once

#include <sys/types.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A headless game driven line by line: the test reads what the game answers before it sends the next
// command, so it can wait for something to show up instead of guessing how many frames that takes.
class LiveGame {
 public:
  using Condition = std::function<bool(const nlohmann::json& dump)>;

  // Starts the game and lets its first frame run.
  LiveGame(const std::vector<std::string>& extraArgs, const std::string& dataDir);
  // A game still running is killed.
  ~LiveGame();
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;

  // Script lines, each ending in a newline.
  void send(const std::string& lines);
  // The state now; null once the game has ended (a bad line ends it with exit code 2).
  nlohmann::json dump();
  // Lets `step` seconds pass at a time until `holds`; the dump that held, or null after `limit` seconds.
  nlohmann::json waitFor(const Condition& holds, double limit, double step = 0.5);
  // Quits and answers the exit code.
  int quit();

  const std::vector<std::string>& lines() const { return mLines; }
  size_t count(const std::string& line) const;
  // The last lines the game printed, for failure messages.
  std::string tail(size_t lineCount = 40) const;

 private:
  // The next line of the game's output; false once it has ended or stayed silent too long.
  bool readLine(std::string& line);

  pid_t mPid = -1;
  int mToGame = -1;
  int mFromGame = -1;
  std::string mPending;
  std::vector<std::string> mLines;
};
