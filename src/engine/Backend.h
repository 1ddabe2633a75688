#pragma once
#include <string>

// What the engine loop needs from the platform: events in, pacing, the finished frame out.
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
};

// No window: fixed frame time, no waiting, nothing drawn.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(float frameSeconds) : mFrameSeconds(frameSeconds) {}
  bool pollEvents() override { return true; }
  float waitFrame() override { return mFrameSeconds; }
  double realFrameSeconds() const override { return mFrameSeconds; }
  void present() override {}

 private:
  float mFrameSeconds;
};
