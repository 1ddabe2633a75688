#pragma once
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Drives the game from a text script, one command per line, read as the frames go by:
//   frames N | seconds S          let frames pass (N at most kMostFrames)
//   until PATH VALUE S            let frames pass until the state dump's PATH ("Build/mStatus") reads VALUE
//                                 (a text with or without its quotes, a number by value, else JSON text), at
//                                 most S seconds; a timeout is logged and the script goes on
//   step S                        one frame S seconds long; the next line runs after it
//   pointer down|up|move X Y      primary pointer, pixels from the bottom-left corner
//   clock +S | clock -S | clock T move or set the local clock (within LocalClock's range)
//   dump                          print the state dump as one line "dump {...}"
//   echo TEXT | quit              quit ends the run with exit code 0
//   kill                          ends the process at once, as a crash would, with exit code kKillExitCode
// Areas add their own commands. "#" starts a comment. A bad line, one longer than kLongestLine or
// holding a NUL byte, or a script longer than kLongestScript stops the run with exit code 2.
class ScriptDriver {
 public:
  // Answers an error text, or empty when the command was carried out.
  using Command = std::function<std::string(const std::vector<std::string>& args)>;

  static constexpr long long kMostFrames = 1'000'000'000;
  static constexpr size_t kLongestLine = 64 * 1024;
  static constexpr size_t kLongestScript = 64 * 1024 * 1024;
  static constexpr int kKillExitCode = 3;

  static ScriptDriver& instance();

  void addCommand(std::string name, Command command);
  void setInput(std::unique_ptr<std::istream> input);
  bool hasInput() const { return mInput != nullptr; }
  // Runs lines until one asks for frames to pass; the engine calls it before every scene frame.
  void beforeFrame();
  bool finished() const { return mFinished; }
  // Runs one line now; used by tests.
  std::string execute(const std::string& line);
  // The lines after the one running now wait for the next frame (as after "frames 1").
  void endFrameLines() { mWaitFrames = 1; }
  void reset();

 private:
  ScriptDriver();
  void addBaseCommands();
  // The next line into `line`: empty text when the script has ended, else an error text.
  std::string readLine(std::string& line, bool& ended);

  std::map<std::string, Command, std::less<>> mCommands;
  std::unique_ptr<std::istream> mInput;
  int mLineNumber = 0;
  size_t mBytesRead = 0;
  // Whether the `until` wait is over (its value read, or its time up).
  bool untilDone();

  long long mWaitFrames = 0;
  double mWaitUntil = -1.0;
  std::string mUntilPath;  // empty: no `until` wait
  std::string mUntilValue;
  double mUntilDeadline = 0.0;
  bool mFinished = false;
};
