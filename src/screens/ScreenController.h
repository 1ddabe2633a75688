#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

#include "screens/WidgetMap.h"

class GameObject;

// What every screen and dialog shares: its menu name, the canvas child it binds, its widget map, the
// accept and refuse sounds of its buttons, the way its presses reach the game, open/close/isOpen on its
// root, and its section of the state dump. A screen never changes the game's state: it sends presses
// and the game calls back into its refresh operations.
class ScreenController {
 public:
  virtual ~ScreenController() = default;
  ScreenController(const ScreenController&) = delete;
  ScreenController& operator=(const ScreenController&) = delete;

  // The class name: log lines and the dump section go under it.
  const std::string& className() const { return mClassName; }
  // The menu its presses carry, as the game's dispatch knows it.
  const std::string& menuName() const { return mMenuName; }
  // The canvas child it binds at start; empty for the canvas itself.
  const std::string& canvasChild() const { return mCanvasChild; }

  // Start-up: binds the screen to its part of `canvas` and adds its dump section. A missing canvas child
  // is logged and leaves the screen unbound; its operations then do nothing.
  void wire(GameObject* canvas);
  // Per-frame work, for the screens that have any; called while the game is not loading.
  virtual void update() {}

  // Shows the root with the window sound.
  void open();
  // Hides the root with the window sound.
  void close();
  // The root is bound and shown.
  virtual bool isOpen() const;

  // A button that is not usable, or a press nobody handles: the refuse sound, nothing is sent.
  static void refuse();

  // Drops every screen made so far; each one's next getInstance() makes it afresh (process-wide reset).
  static void resetAll();

  const WidgetMap& widgets() const { return mTransformDictionary; }
  // Every bound widget by key ({"active", "text" / "sprite"}); screens add their own state.
  virtual nlohmann::json dumpState() const;

 protected:
  ScreenController(std::string className, std::string menuName, std::string canvasChild)
      : mClassName(std::move(className)), mMenuName(std::move(menuName)), mCanvasChild(std::move(canvasChild)) {}

  // The screen's own binding of its root, as its `setTransform` does it.
  virtual void attach(GameObject* root, GameObject* canvas) = 0;

  // A usable button: the accept sound, or nothing when the game has no handler for this menu (the game
  // then refuses the press itself).
  void accept() const;
  // Reports a press to the game through Game::onButtonClick(menu, name, index).
  void send(const std::string& name, int32_t index) const;
  // accept() then send(): what most buttons do.
  void press(const std::string& name, int32_t index) const;

  void setAcceptSound(std::string sound) { mAcceptSound = std::move(sound); }
  // A screen singleton that was just made leaves how to drop it for resetAll().
  static void addReset(void (*reset)());

  WidgetMap mTransformDictionary;

 private:
  const std::string mClassName;
  const std::string mMenuName;
  const std::string mCanvasChild;
  std::string mAcceptSound = "ui_button2";
};

// The singleton of one screen: created on first use under the lock, kept for the whole process. Asked for
// many times a frame, so a made one is read without the lock.
// class Foo : public ScreenControllerOf<Foo> { friend ScreenControllerOf<Foo>; Foo(); ... };
template <class Derived>
class ScreenControllerOf : public ScreenController {
 public:
  static Derived* getInstance() {
    if (Derived* made = mInstance.load(std::memory_order_acquire)) return made;
    std::lock_guard<std::mutex> lock(mLocker);
    if (Derived* made = mInstance.load(std::memory_order_relaxed)) return made;
    Derived* made = new Derived();
    addReset(&resetInstance);
    mInstance.store(made, std::memory_order_release);
    return made;
  }

 protected:
  using ScreenController::ScreenController;

 private:
  static void resetInstance() {
    std::lock_guard<std::mutex> lock(mLocker);
    delete mInstance.exchange(nullptr, std::memory_order_acq_rel);
  }

  static inline std::mutex mLocker;
  static inline std::atomic<Derived*> mInstance = nullptr;
};
