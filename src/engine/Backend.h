#pragma once
#include <string>
#include <vector>

#include "engine/HeadlessPlatform.h"
#include "engine/Platform.h"

// What the engine loop needs from the platform: events in, pacing, the finished frame out, and the
// device's services.
class Backend {
 public:
  virtual ~Backend() = default;
  // Feeds pointer input and window changes; answers false once the user asked to close.
  virtual bool pollEvents() = 0;
  // Waits as the pacing asks and answers the frame time in seconds.
  virtual float waitFrame() = 0;
  // Real seconds the last wait spanned, before any limit on the frame time.
  virtual double realFrameSeconds() const = 0;
  // Shows the finished frame (draws it first when there is a renderer).
  virtual void present() = 0;
  virtual bool hasWindow() const { return false; }
  // Saves the last presented frame as PNG; false when there is nothing to save.
  virtual bool saveScreenshot(const std::string& /*path*/) { return false; }
  virtual Platform& platform() = 0;
  // Throws the graphics context away and makes a new one with fresh drawing resources, as a phone does to a
  // paused app, so that the recovery can be tried on a desktop; false without a context.
  virtual bool loseGraphicsContext() { return false; }

  // Pause, resume and focus changes, kept in order until the engine hands them on.
  void postAppEvent(AppEvent event) { mAppEvents.push_back(event); }
  std::vector<AppEvent> takeAppEvents() {
    std::vector<AppEvent> events;
    events.swap(mAppEvents);
    return events;
  }

 private:
  std::vector<AppEvent> mAppEvents;
};

// No window: fixed frame time, no waiting, nothing drawn; the device's services only recorded.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(float frameSeconds) : mFrameSeconds(frameSeconds) {}
  bool pollEvents() override { return true; }
  float waitFrame() override { return mFrameSeconds; }
  double realFrameSeconds() const override { return mFrameSeconds; }
  void present() override {}
  HeadlessPlatform& platform() override { return mPlatform; }

 private:
  float mFrameSeconds;
  HeadlessPlatform mPlatform;
};
