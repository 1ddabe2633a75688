// The five lessons: what each copies, where its arrow points, and how its phases follow one another.
#include "core/AudioSourceManager.h"
#include "core/Formula.h"
#include "core/Player.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "offers/AdjustManager.h"
#include "offers/GameHelp.h"
#include "offers/GiftMenu.h"
#include "screens/BuildMenu.h"
#include "screens/MainMenu.h"

namespace {
constexpr const char* kQuickBuildItem = "Main/Bottom/BuildList/Item1";
constexpr const char* kBuildMenuButton = "Main/Bottom/BuildMenu";
constexpr const char* kBuildRow = "Build/Menu/Scroll View/Viewport/Content/Build2(Clone)";
constexpr const char* kSpeedUpButton = "Main/Bottom/SpeedUp";
// Lesson 2 orders the second building kind from the build menu.
constexpr int32_t kLessonBuildId = 2;
constexpr float kArrowAbove = 0.7f;
constexpr float kDialogSpeed = 10.0f;
// Lesson 3's dialog stands this far above its arrow, clear of the bottom bar.
constexpr float kDialogAboveArrow = 3.0f;

// Lesson 4 hands out the first drone gift, lesson 5 the free building's; both free, no video.
void openFreeGift(int32_t lesson) {
  const int32_t sites = Player::getInstance().mBuildCount;
  if (lesson == 4)
    GiftMenu::getInstance()->open("GiftDrone", Formula::droneGift(sites), true);
  else
    GiftMenu::getInstance()->open("FreeBuild", Formula::freeBuildGift(sites), true);
}
}  // namespace

// Called once by showHelp() with mStatus at 0. Returning false makes showHelp() destroy the
// half-built lesson, so a lesson whose button cannot be copied never opens without its target.
bool GameHelp::prepareLesson() {
  switch (mType) {
    case 1: {
      restartTexts({61, 62, 63, 64, 65});
      const GameObject* item = copyButton("Item1", kQuickBuildItem);
      if (item) placeArrowAt(*item, kArrowAbove);
      return item != nullptr;
    }
    case 2: {
      restartTexts({70, 71});
      const GameObject* button = copyButton("BuildMenu", kBuildMenuButton);
      if (button) placeArrowAt(*button, kArrowAbove);
      return button != nullptr;
    }
    case 3: {
      restartTexts({75, 76});
      // The real button may not be on offer right now; the lesson's copy always is.
      GameObject* button = copyButton("SpeedUp", kSpeedUpButton);
      if (!button) return false;
      // The copy may have been taken from a hidden button, so it is switched on explicitly.
      button->setActive(true);
      placeArrowAt(*button, kArrowAbove);
      // mArrowPosition already includes the arrow's own 0.7, so the dialog ends up 3.7 above the
      // button's centre.
      if (GameObject* dialog = mDialog.get())
        dialog->setPosition({0.0f, mArrowPosition.y + kDialogAboveArrow, mArrowPosition.z});
      return true;
    }
    case 4:
    case 5:
      // A gift and nothing to point at: the dialog alone, pressed to take it.
      restartTexts({mType == 4 ? 77 : 78});
      // Showing the lesson later skips a null arrow, so none appears.
      dropArrow();
      return true;
    default:
      Log::warning("GameHelp: there is no lesson ", mType);
      return false;
  }
}

// Takes the steps that wait for a finished text or need work in each frame; presses take the
// others. Lesson 1 goes 0 to 1 when its text is done, 1 to 2 on a click, 2 to 3 when the next text
// is done, 3 to 4 and 4 to 5 on two more clicks, and closes on the dialog button.
void GameHelp::lessonFrameStep() {
  switch (mType) {
    case 1:
      if (mStatus == 0 && mTextFinish) showTarget(1);
      if (mStatus == 2 && mTextFinish) showTarget(3);
      break;
    case 2: {
      if (mStatus == 0 && mTextFinish) showTarget(1);
      const GameObject* copy = copyNamed("Button");
      if (mStatus == 2 && copy) {
        // Worked out anew each frame because the copy follows a button that moves with the opening
        // menu. Only the resting place is set; bobArrow() carries the arrow there at its next
        // step.
        mArrowPosition = centreOf(*copy) + glm::vec3(0.0f, 0.2f, 0.0f);
        // The dialog makes way below the build button while the menu opens.
        if (GameObject* dialog = mDialog.get()) {
          const glm::vec3 target(0.0f, copy->position().y - 2.5f, copy->position().z);
          // The step scales with frame time: a frame of 0.02 s moves the dialog at most 0.2 units.
          dialog->setPosition(Util::moveTowards(dialog->position(), target, kDialogSpeed * Time::deltaTime()));
        }
      }
      break;
    }
    case 3:
      if (mStatus == 0 && mTextFinish) showTarget(1);
      break;
    default:
      break;
  }
}

// Runs on every press of the dialog button, so each case checks both phase and mTextFinish; a
// press on an unfinished text changes no phase.
void GameHelp::onButtonStep() {
  switch (mType) {
    case 1:
      if (mStatus == 5 && mTextFinish) close();
      break;
    case 2:
      if (mStatus == 2 && mTextFinish) {
        // Leaving phase 2 also stops lessonFrameStep() from resetting the arrow to the build
        // button, so the place chosen below holds.
        mStatus = 3;
        restartTexts({73});
        setCopyActive("Button", false);
        const GameObject* resources = copyButton("Resources", std::string(kBuildRow) + "/Resources");
        copyButton("Gold", std::string(kBuildRow) + "/Gold");
        if (resources) {
          // Only the height comes from the row; x is 0, so the arrow stands on the middle line.
          mArrowPosition = glm::vec3(0.0f, centreOf(*resources).y + 0.3f, resources->position().z);
          if (mArrow) mArrow->setPosition(mArrowPosition);
        }
      } else if (mStatus == 3 && mTextFinish) {
        mStatus = 4;
        restartTexts({74});
        // From here only a click on the "Button" copy ends the lesson, so that copy is shown again
        // and the arrow returns to it.
        showDialogButton(false);
        setCopyActive("Button", true);
        if (const GameObject* copy = copyNamed("Button")) placeArrowAt(*copy, 0.5f);
      }
      break;
    case 4:
    case 5:
      if (mStatus == 0 && mTextFinish) {
        mStatus = 1;
        openFreeGift(mType);
        close();
      }
      break;
    default:
      break;
  }
}

void GameHelp::onCopyClick(const std::string& key) {
  switch (mType) {
    case 1: {
      // Clicks in the typing phases 0, 2 and 5 are ignored.
      if (mStatus != 1 && mStatus != 3 && mStatus != 4) return;
      pressReal("Main", "BuildListItem", 0, MainMenu::getInstance()->mBuildListInteractable[0]);
      if (mStatus == 1) {
        mStatus = 2;
        restartTexts({66, 67});
        if (mOther) mOther->setActive(false);
        if (mArrow) mArrow->setActive(false);
        // showTarget() hid this button, and the new texts need it to be paged through.
        showDialogButton(true);
      } else if (mStatus == 3) {
        mStatus = 4;
      } else {
        mStatus = 5;
        restartTexts({69});
        if (mOther) mOther->setActive(false);
        // Dropped for good, as no later phase of this lesson points at anything.
        dropArrow();
        showDialogButton(true);
      }
      break;
    }
    case 2:
      if (key == "BuildMenu" && mStatus == 1) {
        mStatus = 2;
        pressReal("Main", "BuildMenu", 0, true);
        setCopyActive("BuildMenu", false);
        // This key is the one lessonFrameStep() looks up in phase 2; without the copy, the arrow
        // and dialog stay where they are.
        copyButton("Button", std::string(kBuildRow) + "/Button");
        restartTexts({72});
        showDialogButton(true);
      } else if (key == "Button" && mStatus == 4) {
        Log::write("Build");
        BuildMenu& menu = *BuildMenu::getInstance();
        pressReal("Build", "Build", kLessonBuildId, menu.isBuildButtonInteractable(kLessonBuildId));
        menu.flushBuildBar(kLessonBuildId);
        close();
      }
      break;
    case 3:
      // A second click finds phase 2 and does nothing.
      if (mStatus != 1) return;
      mStatus = 2;
      // Opens the gift directly instead of pressing the real button, which may not be on offer at
      // this moment.
      AudioSourceManager::getInstance()->playSound("ui_button2");
      AdjustManager::getInstance()->game_teacher_over();
      GiftMenu::getInstance()->open("SpeedUp", 0.0, true);
      close();
      break;
    default:
      break;
  }
}
