#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "screens/ScreenController.h"

class GameObject;

// The tutorial: five short lessons, each shown at most once per saved game ("GameHelp-" + lesson). A lesson
// is a speech dialog typed out character by character, a bobbing arrow and copies of the real buttons it is
// about, laid exactly over them in the lesson's own layer; a copy's click reaches the game as the real
// button's would. The whole lesson covers the screen, so nothing else takes a press while it is up.
// The lessons' phases live in GameHelpLessons.cpp; this file is the dialog they run in.
class GameHelp : public ScreenControllerOf<GameHelp> {
 public:
  static constexpr const char* kPrefKey = "GameHelp-";
  static constexpr float kTypeInterval = 0.1f;
  static constexpr float kArrowInterval = 0.05f;
  static constexpr float kArrowBob = 0.25f;

  // Every lesson counts as done (the command line's --tutorial off); nothing is stored.
  static inline bool Skip = false;

  // Start-up, with the canvas: no lesson open.
  void setTransform(GameObject* transform);
  // Opens lesson `index` (1 to 5); false when another is open, it was done before or cannot be built.
  bool showHelp(int32_t index);
  // Every frame while the game is not loading.
  void update() override;
  // Closes the open lesson and records it as done.
  void close();
  // A lesson is open (shown or waiting behind another dialog).
  bool isOpen() const override;
  // The dialog button: the text being typed shows whole; a whole text gives way to the next.
  void nextText();

  // "mType", "mSelf" (the open lesson's name or null), the lesson's state and its widgets.
  nlohmann::json dumpState() const override;

  Handle<GameObject> mCanvas;
  Handle<GameObject> mSelf;
  Handle<GameObject> mArrow;
  Handle<GameObject> mBottom;
  Handle<GameObject> mOther;
  Handle<Text> mText;
  std::vector<std::string> mTextList;
  int32_t mListIndex = 0;
  int32_t mTextIndex = 0;
  float mTimer = 0.0f;
  std::array<float, 6> mOffset{-0.1f, -0.2f, -0.3f, 0.3f, 0.2f, 0.1f};
  int32_t mOffsetIndex = 0;
  glm::vec3 mArrowPosition{0.0f};
  float mArrowTimer = 0.0f;
  int32_t mStatus = 0;
  int32_t mType = 0;
  bool mTextFinish = false;

 private:
  friend ScreenControllerOf<GameHelp>;
  GameHelp() : ScreenControllerOf("GameHelp", "GameHelp", "") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }

  // A copy of a real widget and the widget it stands for.
  struct Copy {
    std::string key;
    Handle<GameObject> copy;
    Handle<GameObject> original;
  };

  // Whether another dialog (or the loading screen) takes the screen; the lesson waits hidden meanwhile.
  static bool isBlocked();
  void show();
  void type();
  void bobArrow();
  // Every copy lies over its real widget, also while the real one moves (an opening menu, a new window size).
  void followOriginals();

  // Lesson steps (GameHelpLessons.cpp).
  bool prepareLesson();
  void lessonFrameStep();
  void onButtonStep();
  void onCopyClick(const std::string& key);

  // The shared moves of the lessons.
  void showTarget(int32_t status);
  void restartTexts(std::vector<int32_t> textIds);
  void showDialogButton(bool show);
  // Copies the canvas widget at `path` into the lesson's layer under `key`; a click on it runs
  // onCopyClick(key). Null, logged, when the canvas has no such widget.
  GameObject* copyButton(const std::string& key, const std::string& path);
  GameObject* copyNamed(const std::string& key) const;
  void setCopyActive(const std::string& key, bool active) const;
  // The centre of a widget's rectangle, in canvas world units.
  static glm::vec3 centreOf(const GameObject& node);
  void placeArrowAt(const GameObject& node, float height);
  void dropArrow();
  // Passes a click on as the real button's: when that one is usable, its accept sound and the game's
  // dispatch; else its refuse sound.
  static void pressReal(const std::string& menu, const std::string& name, int32_t index, bool usable);

  Handle<Animator> mDialogAnimator;
  Handle<GameObject> mDialog;
  std::vector<Copy> mCopies;
};
