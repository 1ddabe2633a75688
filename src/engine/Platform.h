#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What happens to the app as a whole; the engine hands each one to every live component.
enum class AppEvent { Paused, Resumed, FocusGained, FocusLost };
const char* appEventName(AppEvent event);

// Services of the device the game runs on, beyond drawing and input. Each backend brings its own form:
// the desktop window does what it is asked, headless runs only record it, a phone asks its system.
// Reach it through Engine::instance().platform().
class Platform {
 public:
  virtual ~Platform() = default;

  // Opens the web address in the system's browser; false when refused or it could not be opened.
  virtual bool openURL(const std::string& address) = 0;
  // One buzz of the given length at a strength of 1 (faint) to 255 (full).
  virtual void vibrate(std::int64_t milliseconds, int amplitude) = 0;
  // The device's default short buzz.
  void vibrateShort() { vibrate(kShortVibrationMilliseconds, kFullAmplitude); }
  static constexpr std::int64_t kShortVibrationMilliseconds = 200;
  static constexpr int kFullAmplitude = 255;
  // Ends the app once the current frame is over.
  virtual void quit(int exitCode = 0);

  // Only web and store addresses leave the game: nothing the browser helper could take as an option or
  // a local file. A refused one gets a log line.
  static bool isOpenableAddress(const std::string& address);

  // A whole file read through SDL_RWops, which also reaches the assets packed inside a phone's app
  // package. A missing file answers Missing without a log line (callers probe several names); a file over
  // `limit` bytes or one that cannot be read answers so with one log line naming it.
  struct FileRead {
    enum class Status { Ok, Missing, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string data;
  };
  static constexpr std::size_t kReadLimit = std::size_t{64} << 20;
  static FileRead readFile(const std::string& path, std::size_t limit = kReadLimit);
  // At most the first `bytes` of a file, and the whole file's size in `fileSize`; the same answers as readFile.
  static FileRead readFileStart(const std::string& path, std::size_t bytes, std::uint64_t& fileSize);
};
