#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Backend.h"
#include "engine/SdlPlatform.h"

class Renderer;
struct SDL_Window;
struct SDL_WindowEvent;

// A resizable SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 core where ES is missing), the
// world renderer, mouse and touch input for the primary pointer and frame pacing: every n-th vertical
// blank as Time::vSyncCount() asks where the driver allows it, else sleeping to Time::targetFrameRate().
// Minimising and restoring the window, or a phone sending the app to the background and back, become
// pause and resume; a context that SDL had to make again (a phone's lost context) gets a new renderer.
class SdlBackend : public Backend {
 public:
  struct Settings {
    int width = 540;
    int height = 960;
    std::string title = "Trackfall";
    // Above zero: every frame advances by this much and nothing waits (repeatable captures).
    float fixedFrameSeconds = 0.0f;
    // Waits for the GL to finish every presented frame, so that frame timing holds all of its drawing.
    bool finishFrames = false;
  };

  // Null, after one log line, when there is no display or no usable GL context. SDL's offscreen driver
  // (no X server) is used only when SDL_VIDEODRIVER asks for it.
  static std::unique_ptr<SdlBackend> create(const Settings& settings);
  ~SdlBackend() override;

  bool pollEvents() override;
  float waitFrame() override;
  double realFrameSeconds() const override { return mRealFrameSeconds; }
  void present() override;
  bool hasWindow() const override { return true; }
  // Draws the frame again into the back buffer and saves that.
  bool saveScreenshot(const std::string& path) override;
  SdlPlatform& platform() override { return *mPlatform; }
  bool loseGraphicsContext() override;

  Renderer& renderer() { return *mRenderer; }
  // Draws the frame and waits until the GL has finished it; answers the milliseconds this took.
  double drawAndFinish();

 private:
  using Clock = std::chrono::steady_clock;
  SdlBackend() = default;
  void applySwapInterval(int vSyncCount);
  void refreshSize();
  void handleWindowEvent(const SDL_WindowEvent& event, bool& open);
  void setPaused(bool paused);
  // The context current now is a new one: the renderer's objects died with the old.
  void adoptNewContext();

  SDL_Window* mWindow = nullptr;
  void* mContext = nullptr;
  std::unique_ptr<Renderer> mRenderer;
  std::unique_ptr<SdlPlatform> mPlatform;
  bool mPaused = false;
  float mFixedFrameSeconds = 0.0f;
  bool mFinishFrames = false;
  bool mPresented = false;
  int mAskedVSync = -1;
  int mRefreshRate = 60;
  std::int64_t mFinger = 0;  // the finger acting as the pointer while mFingerDown
  bool mFingerDown = false;
  Clock::time_point mLastFrame{};
  Clock::time_point mNextFrame{};
  bool mFirstFrame = true;
  double mRealFrameSeconds = 0.0;
};
