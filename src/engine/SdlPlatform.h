#pragma once
#include <string>

#include "engine/Platform.h"
#include "engine/VibrationLog.h"

struct SDL_Window;
struct _SDL_GameController;

// The desktop's platform: addresses open in the system's browser (SDL_OpenURL, xdg-open on Linux);
// a buzz rumbles the first connected game controller, and without one the window's title shows it for as
// long as it lasts, so a player can see that the game asked.
class SdlPlatform : public Platform {
 public:
  // `window` may be null (no title to show a buzz in).
  explicit SdlPlatform(SDL_Window* window);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool openURL(const std::string& address) override;
  void vibrate(std::int64_t milliseconds, int amplitude) override;

  // Once a frame: puts the title back when a shown buzz is over.
  void tick();
  // The title as it reads now (the buzz shown in it, or the window's own).
  std::string title() const;

 private:
  _SDL_GameController* controller();

  SDL_Window* mWindow;
  bool mControllers = false;  // SDL's game-controller subsystem is up
  _SDL_GameController* mController = nullptr;
  std::string mTitle;           // the window's own title
  unsigned mTitleBuzzUntil = 0;  // SDL ticks; 0 while the title is the window's own
  VibrationLog mVibrationLog;
};
