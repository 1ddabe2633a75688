#pragma once

#include <functional>
#include <utility>

#include "engine/Component.h"

// Calls back when its object is destroyed, so a long-lived controller holding scene nodes lets go of them
// whichever way they leave the scene. A copy starts without a callback.
class DestroyWatch : public ComponentOf<DestroyWatch> {
 public:
  static constexpr const char* kTypeName = "DestroyWatch";
  using Callback = std::function<void()>;

  explicit DestroyWatch(Callback onDestroyed = {}) : mOnDestroyed(std::move(onDestroyed)) {}
  DestroyWatch(const DestroyWatch& other) : ComponentOf<DestroyWatch>(other) {}

  void onDestroy() override {
    if (mOnDestroyed) mOnDestroyed();
  }

 private:
  Callback mOnDestroyed;
};
