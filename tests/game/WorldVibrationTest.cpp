/*
 * Checks which vibrations reach a game controller when a block lands or a site is finished. SetUp
 * installs a backend with the desktop's device services and attaches a virtual SDL controller,
 * whose rumble callback appends to gRumbles. Each case clears that list, sets the flags, triggers
 * the event and reads back the strength, and for landings the duration too.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "TestSupport.h"
#include "WorldFixtures.h"
#include "engine/Engine.h"
#include "engine/SdlPlatform.h"
#include "world/Build.h"
#include "world/BuildUtil.h"
#include "world/DropScript.h"

namespace {
// A run without a window whose device services are the desktop's: a buzz rumbles a game controller.
class ControllerBackend : public Backend {
 public:
  bool pollEvents() override { return true; }
  float waitFrame() override { return 1.0f / 30.0f; }
  double realFrameSeconds() const override { return 1.0 / 30.0; }
  void present() override {}
  Platform& platform() override { return mPlatform; }

 private:
  SdlPlatform mPlatform{nullptr};
};

// What the virtual controller's motors were told, with SDL's ticks.
struct Rumble {
  Uint16 low, high;
  Uint32 at;
};
std::vector<Rumble> gRumbles;
// SDL calls this for the start of a rumble and again with zero strengths for its end. Returning 0
// tells SDL that the rumble worked.
int recordRumble(void*, Uint16 low, Uint16 high) {
  gRumbles.push_back({low, high, SDL_GetTicks()});
  return 0;
}

class WorldVibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().setBackend(std::make_unique<ControllerBackend>());
    SDL_VirtualJoystickDesc pad{};
    // SDL refuses a description whose version is not filled in.
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "Test pad";
    pad.Rumble = recordRumble;
    mPad = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(mPad, 0) << SDL_GetError();
    gRumbles.clear();
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when mPad may still be negative and there is
    // nothing to detach.
    if (mPad >= 0) SDL_JoystickDetachVirtual(mPad);
    TestSupport::resetEngine();
  }
  // A block that falls one unit and lands.
  void landABlock() {
    GameObject* block = world.object("block", nullptr, {3, 1, 4});
    auto* drop = block->addComponent<DropScript>();
    drop->setDistance(1);
    // The limit of 120 frames is two seconds of game time, so a block that never lands fails the
    // check below instead of hanging the test.
    for (int frame = 0; frame < 120 && !drop->isFinish(); ++frame) world.frames(1, 1.0f / 60.0f);
    ASSERT_TRUE(drop->isFinish());
  }
  // Lets SDL stop the motors when the buzz is over (it does so on its own clock).
  void waitForTheMotorsToStop() {
    const Uint32 start = SDL_GetTicks();
    // The first entry is the start and the second the stop. SDL notices that a rumble has run out
    // when its controllers are updated, hence the polling, which gives up after a second.
    while (gRumbles.size() < 2 && SDL_GetTicks() - start < 1000) {
      SDL_Delay(2);
      SDL_GameControllerUpdate();
    }
  }
  WorldFixture world;
  int mPad = -1;
};

TEST_F(WorldVibrationTest, ALandingBlockRumblesByTouchAndNotWhileLoadingOrSwitchedOff) {
  struct Case {
    const char* name;
    bool vibrate, buildVibrate, loading, touch;
    int amplitude;  // 0: no rumble
    Uint32 milliseconds;
  };
  const Case cases[] = {{"vibration on", true, true, false, false, 50, 30},
                        {"a finger on the world", true, true, false, true, 250, 50},
                        {"loading", true, true, true, false, 0, 0},
                        {"vibration off", false, true, false, false, 0, 0},
                        {"build vibration off", true, false, false, false, 0, 0}};
  for (const Case& c : cases) {
    gRumbles.clear();
    GameFlags::VIBRATE = c.vibrate;
    GameFlags::BUILD_VIBRATE = c.buildVibrate;
    GameFlags::Loading = c.loading;
    GameFlags::PLAYER_TOUCH = c.touch;
    landABlock();
    if (c.amplitude == 0) {
      EXPECT_TRUE(gRumbles.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(gRumbles.size(), 1u) << c.name;
    // The amplitude runs up to 255 and the motors take 16 bits: 255 * 257 = 65535, so 50 becomes
    // 12850 and 250 becomes 64250.
    EXPECT_EQ(gRumbles[0].low, c.amplitude * 257) << c.name;
    EXPECT_EQ(gRumbles[0].high, c.amplitude * 257) << c.name;
    // Waiting also keeps this stop from turning up among the next case's records, where it would
    // count as a rumble.
    waitForTheMotorsToStop();
    ASSERT_EQ(gRumbles.size(), 2u) << c.name;
    EXPECT_EQ(gRumbles[1].low, 0) << c.name;
    // The motors must not stop early. They may stop late, since that depends on when the
    // controller is next updated, so the upper bound is loose.
    EXPECT_GE(gRumbles[1].at - gRumbles[0].at, c.milliseconds) << c.name;
    EXPECT_LT(gRumbles[1].at - gRumbles[0].at, c.milliseconds + 500) << c.name;
  }
}

TEST_F(WorldVibrationTest, AFinishedSiteBuzzesTheDevicesShortVibrationUnlessSwitchedOffOrLoading) {
  struct Case {
    bool vibrate, loading, buzzes;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    gRumbles.clear();
    GameFlags::VIBRATE = c.vibrate;
    GameFlags::Loading = c.loading;
    BuildUtil::handheldVibrate();
    // Fatal on a mismatch, because the first entry is read below.
    ASSERT_EQ(gRumbles.size(), c.buzzes ? 1u : 0u) << c.vibrate << c.loading;
    if (c.buzzes) {
      EXPECT_EQ(gRumbles[0].low, Platform::kFullAmplitude * 257);
    }
  }
}
}  // namespace
