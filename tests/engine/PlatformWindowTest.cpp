/*
 * Runs the SDL backend with a real window and GL context and checks what only SDL can show:
 * drawing after a lost context, window and app events merged into single pause and focus changes,
 * and vibration. The tests push SDL events or attach a virtual controller, let the backend poll or
 * the platform act, then compare the framebuffer, the AppEvents taken, the motor calls or the
 * window title.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderPasses.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Screenshot.h"
#include "engine/SdlBackend.h"
#include "engine/SdlPlatform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

namespace {

// A real window (SDL's offscreen driver under ctest), its platform and the engine's scene.
class PlatformWindowTest : public WindowFixture {
 protected:
  PlatformWindowTest() : WindowFixture(Interface::Absent) {}
  std::vector<std::uint8_t> drawn() {
    // The frame has to be finished before its pixels are read back.
    mBackend->drawAndFinish();
    return Screenshot::readFramebuffer(kWidth, kHeight);
  }
  // Every event SDL has for the backend now.
  std::vector<AppEvent> pollAppEvents() {
    // takeAppEvents() hands over what this poll gathered, so each call in a test sees only the
    // events pushed since the call before.
    EXPECT_TRUE(mBackend->pollEvents());
    return mBackend->takeAppEvents();
  }
  static void pushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
  }

};

// World blocks with their shadows, an interface sprite and text: GL objects of both renderers.
const char* kInterface = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [600, 300], "anchoredPosition": [0, -500]},
                                   {"type": "Image", "sprite": "Images/build_icon_1_1"}]},
  {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [900, 200], "anchoredPosition": [0, 600]},
                                   {"type": "Text", "text": "Trackfall 123", "fontSize": 90}]}]})";

// What SDL does on a phone whose context was lost in the background: a new context, then the event.
void replaceContextAsSdlDoesOnAPhone() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext old = SDL_GL_GetCurrentContext();
  // The context is released from the window before it is deleted. SDL_GL_CreateContext below makes
  // the new one current, so the backend finds a working context when it handles the event.
  SDL_GL_MakeCurrent(window, nullptr);
  SDL_GL_DeleteContext(old);
  ASSERT_TRUE(SDL_GL_CreateContext(window)) << SDL_GetError();
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&reset);
}

TEST_F(PlatformWindowTest, ALostGraphicsContextIsMadeAgainAndDrawsTheSameFrame) {
  UiModule::install();
  Scene& scene = Engine::instance().scene();
  GameObject* eye = scene.createObject("Main Camera");
  eye->setPosition({0, 8, -12});
  eye->setEulerAngles({30, 0, 0});
  eye->addComponent<Camera>()->backgroundColor = {0.2f, 0.4f, 0.9f, 1.0f};
  for (int x = -2; x <= 2; ++x) {
    GameObject* block = scene.createObject("Block");
    // In C++ the remainder keeps the sign of x, so for x from -2 to 2 the depths are 0, -1, 0, 1,
    // 0: a staggered row.
    block->setPosition({static_cast<float>(x), 0, static_cast<float>(x % 2)});
    block->addComponent<MeshRenderer>()->material().setColor({0.8f, 0.5f, 0.2f, 1});
  }
  auto prototype = Resources::parseTemplate(kInterface, "test");
  ASSERT_TRUE(prototype);
  scene.instantiate(*prototype);
  // One scene frame runs before the first picture and none after it, so nothing moves between the
  // pictures and they can be compared byte by byte.
  Engine::instance().scene().frame();
  const std::vector<std::uint8_t> before = drawn();

  struct Way {
    const char* name;
    std::function<void()> lose;
  };
  const Way ways[] = {{"SDL's reset event", [] { replaceContextAsSdlDoesOnAPhone(); }},
                      {"loseGraphicsContext", [this] { ASSERT_TRUE(mBackend->loseGraphicsContext()); }}};
  for (const Way& way : ways) {
    // Kept only to compare addresses. The object behind it may be gone after the loss, so it must
    // not be read.
    const Renderer* oldRenderer = &mBackend->renderer();
    testing::internal::CaptureStdout();
    way.lose();
    // The loss is handled while events are polled, which is why the log is captured around both
    // the loss and the poll.
    EXPECT_TRUE(mBackend->pollEvents());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("SdlBackend: the graphics context was lost; drawing resources made again"), std::string::npos)
        << way.name << ": " << log;
    EXPECT_NE(&mBackend->renderer(), oldRenderer) << way.name;
    ASSERT_TRUE(mBackend->renderer().ready()) << way.name;
    const std::vector<std::uint8_t> after = drawn();
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    // Adds 1 for each byte that differs. Comparing by hand gives a short number on failure in
    // place of two whole pictures.
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
    EXPECT_EQ(differing, 0u) << way.name;
  }
}

// Minimising is the desktop's pause; a phone's background notice and its minimised window make one pause.
TEST_F(PlatformWindowTest, WindowAndAppEventsBecomeOnePauseResumeAndFocusEach) {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&background);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // The background notice and the minimised window both mean a pause, yet only the first of them
  // may produce one.
  EXPECT_EQ(pollAppEvents(), (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::Paused}));

  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  SDL_Event foreground{};
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&foreground);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(pollAppEvents(), (std::vector<AppEvent>{AppEvent::Resumed, AppEvent::FocusGained}));

  // A window restored from maximised was never paused.
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  // The pause has already ended, so a second restore has nothing to resume.
  EXPECT_EQ(pollAppEvents(), std::vector<AppEvent>{});
}

// What a virtual controller's motors were told, with SDL's ticks.
struct Rumble {
  Uint16 low, high;
  Uint32 at;
};
std::vector<Rumble> gRumbles;
int recordRumble(void*, Uint16 low, Uint16 high) {
  // The tick is stored with each call so that the test can measure how long the motors ran.
  // Returning 0 tells SDL that the rumble worked.
  gRumbles.push_back({low, high, SDL_GetTicks()});
  return 0;
}

TEST_F(PlatformWindowTest, ABuzzRumblesAConnectedControllerForItsLength) {
  SdlPlatform& platform = mBackend->platform();
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "Test pad";
  pad.Rumble = recordRumble;
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The list is global and would still hold calls from an earlier run of the test.
  gRumbles.clear();

  platform.vibrate(30, 50);
  ASSERT_EQ(gRumbles.size(), 1u);
  // Strength goes from 0..255 to SDL's 0..65535 by a factor of 257: 50 gives 12850, and 255 gives
  // exactly 65535, as checked further down.
  EXPECT_EQ(gRumbles[0].low, 50 * 257);
  EXPECT_EQ(gRumbles[0].high, 50 * 257);
  EXPECT_EQ(platform.title(), "Trackfall");  // the controller buzzed; the title stays
  // SDL stops the motors once the length is over.
  const Uint32 start = gRumbles[0].at;
  // SDL ends a rumble only while controllers are being updated, so the loop has to keep updating.
  // The second limit stops it after 1000 ms if the motors are never told to stop.
  while (gRumbles.size() < 2 && SDL_GetTicks() - start < 1000) {
    SDL_Delay(5);
    SDL_GameControllerUpdate();
  }
  ASSERT_EQ(gRumbles.size(), 2u);
  EXPECT_EQ(gRumbles[1].low, 0);
  EXPECT_GE(gRumbles[1].at - start, 30u);

  platform.vibrate(50, 255);
  ASSERT_EQ(gRumbles.size(), 3u);
  EXPECT_EQ(gRumbles[2].low, 65535);
  // The virtual pad would otherwise stay connected, and the next test needs to find no joystick.
  SDL_JoystickDetachVirtual(index);
}

TEST_F(PlatformWindowTest, WithoutAControllerTheTitleShowsTheBuzzForItsLength) {
  SdlPlatform& platform = mBackend->platform();
  ASSERT_EQ(SDL_NumJoysticks(), 0) << "a real controller is connected";
  testing::internal::CaptureStdout();
  platform.vibrate(40, 50);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Platform: vibrate 40 ms at 50 (no game controller to rumble; shown in the window title)"),
            std::string::npos)
      << log;
  EXPECT_EQ(platform.title(), "Trackfall  ((( buzz )))");
  // A tick before the 40 ms are over must leave the title alone.
  platform.tick();
  EXPECT_EQ(platform.title(), "Trackfall  ((( buzz )))");
  // 60 ms is past the 40 ms asked for. The title changes back in tick(), not by itself.
  SDL_Delay(60);
  platform.tick();
  EXPECT_EQ(platform.title(), "Trackfall");
}
}  // namespace
