#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Backend.h"
#include "engine/Scene.h"

// The frame loop: events (the app's pause, resume and focus changes handed to the components), time, input,
// hooks, the scene's frame, presentation.
class Engine {
 public:
  using Hook = std::function<void()>;

  static Engine& instance();

  void setBackend(std::unique_ptr<Backend> backend) { mBackend = std::move(backend); }
  Backend& backend() { return *mBackend; }
  // The device's services (browser, vibration, quitting, files) in the backend's form.
  Platform& platform() { return mBackend->platform(); }

  // Run every frame after input is latched and before the scene (the interface's event system, scripts).
  void addBeforeSceneHook(Hook hook) { mBeforeScene.push_back(std::move(hook)); }
  // Run every frame after the scene, before presenting.
  void addAfterSceneHook(Hook hook) { mAfterScene.push_back(std::move(hook)); }

  // One frame; false once a quit was asked for.
  bool step();
  void requestQuit(int exitCode = 0);
  bool quitRequested() const { return mQuit; }
  // The next frame lasts this long, whatever the backend's pacing says (script command "step").
  void setNextFrameSeconds(float seconds) { mNextFrameSeconds = seconds; }
  int exitCode() const { return mExitCode; }

  Scene& scene() { return mScene; }

  // Drops hooks and the backend; tests use it between cases.
  void reset();

 private:
  Engine();
  std::unique_ptr<Backend> mBackend;
  std::vector<Hook> mBeforeScene;
  std::vector<Hook> mAfterScene;
  Scene mScene;
  float mNextFrameSeconds = 0.0f;
  bool mQuit = false;
  int mExitCode = 0;
};
