/*
 * Opens web addresses through the system and turns a buzz into controller rumble or a temporary
 * window title. vibrate() tries a controller first; when none rumbles, it sets the end time from
 * which title() decides to add the marker. tick() then has to keep running, since nothing else
 * puts the plain title back.
 */
#include "engine/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"

SdlPlatform::SdlPlatform(SDL_Window* window) : mWindow(window) {
  if (mWindow) mTitle = SDL_GetWindowTitle(mWindow);
  mControllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!mControllers) Log::write("Platform: no game controllers (", SDL_GetError(), "); a buzz shows in the title");
}

SdlPlatform::~SdlPlatform() {
  // The controller is closed while its subsystem is still up, and the quit pairs only with an init
  // that succeeded.
  if (mController) SDL_GameControllerClose(mController);
  if (mControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPlatform::openURL(const std::string& address) {
  if (!isOpenableAddress(address)) return false;
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::write("Platform: openURL ", address, " failed: ", SDL_GetError());
    return false;
  }
  Log::write("Platform: openURL ", address);
  return true;
}

// The controller kept open, or the first one connected now (plugged in or out since the last buzz).
SDL_GameController* SdlPlatform::controller() {
  if (!mControllers) return nullptr;
  if (mController && SDL_GameControllerGetAttached(mController)) return mController;
  if (mController) SDL_GameControllerClose(mController);
  mController = nullptr;
  for (int i = 0; i < SDL_NumJoysticks() && !mController; ++i)
    if (SDL_IsGameController(i)) mController = SDL_GameControllerOpen(i);
  return mController;
}

void SdlPlatform::vibrate(std::int64_t milliseconds, int amplitude) {
  if (milliseconds <= 0 || amplitude <= 0) return;
  // The cap of one minute also makes the 64-bit length fit SDL's 32-bit one.
  const auto length = static_cast<Uint32>(std::min<std::int64_t>(milliseconds, 60'000));
  // A phone's 1..255 onto both of the controller's motors' 0..65535.
  const auto strength = static_cast<Uint16>(std::min(amplitude, 255) * 257);
  if (SDL_GameController* pad = controller(); pad && SDL_GameControllerRumble(pad, strength, strength, length) == 0) {
    mVibrationLog.note(milliseconds, amplitude, "rumbled the game controller");
    return;
  }
  if (mWindow) {
    // At least 1, because a sum that wraps round to exactly 0 would read as no buzz at all.
    mTitleBuzzUntil = std::max(SDL_GetTicks() + length, 1u);
    SDL_SetWindowTitle(mWindow, title().c_str());
  }
  mVibrationLog.note(milliseconds, amplitude, "no game controller to rumble; shown in the window title");
}

void SdlPlatform::tick() {
  // SDL_TICKS_PASSED compares by signed difference, so the end is still noticed after the 32-bit
  // tick counter wraps.
  if (mTitleBuzzUntil == 0 || SDL_TICKS_PASSED(SDL_GetTicks(), mTitleBuzzUntil) == SDL_FALSE) return;
  mTitleBuzzUntil = 0;
  if (mWindow) SDL_SetWindowTitle(mWindow, mTitle.c_str());
}

std::string SdlPlatform::title() const { return mTitleBuzzUntil ? mTitle + "  ((( buzz )))" : mTitle; }
