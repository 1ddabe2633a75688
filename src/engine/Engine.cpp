/*
 * Drives the program one frame per step call on a single shared Engine, whose headless backend
 * stands in until setBackend replaces it. A quit may come from the backend, a hook or the scene,
 * and step returns false from then on until reset.
 */
#include "engine/Engine.h"

#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Time.h"

Engine& Engine::instance() {
  static Engine engine;
  return engine;
}

Engine::Engine() : mBackend(std::make_unique<HeadlessBackend>(1.0f / 30.0f)) { Scene::setCurrent(&mScene); }

bool Engine::step() {
  if (!mBackend->pollEvents()) mQuit = true;
  if (mQuit) return false;
  for (AppEvent event : mBackend->takeAppEvents()) {
    Log::write("Engine: app ", appEventName(event));
    mScene.deliver(event);
  }
  float delta = mBackend->waitFrame();
  double real = mBackend->realFrameSeconds();
  // A stepped frame stands for that much time having passed, on every clock.
  if (mNextFrameSeconds > 0.0f) {
    delta = mNextFrameSeconds;
    real = mNextFrameSeconds;
    mNextFrameSeconds = 0.0f;
  }
  Time::beginFrame(delta, real);
  LocalClock::advance(delta);
  Input::beginFrame();
  // Index loop: a hook may add hooks.
  for (size_t i = 0; i < mBeforeScene.size(); ++i) mBeforeScene[i]();
  // A quit asked for by a hook skips the scene and presentation; one asked for during the scene
  // still presents that frame.
  if (mQuit) return false;
  mScene.frame();
  for (size_t i = 0; i < mAfterScene.size(); ++i) mAfterScene[i]();
  mBackend->present();
  return !mQuit;
}

void Engine::requestQuit(int exitCode) {
  // The first request's exit code stands.
  if (!mQuit) mExitCode = exitCode;
  mQuit = true;
}

void Engine::reset() {
  mBeforeScene.clear();
  mAfterScene.clear();
  mBackend = std::make_unique<HeadlessBackend>(1.0f / 30.0f);
  mNextFrameSeconds = 0.0f;
  mQuit = false;
  mExitCode = 0;
}
