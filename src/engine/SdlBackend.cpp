#include "engine/SdlBackend.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Gl.h"
#include "engine/GraphicsContext.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderPasses.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/ScreenProbe.h"
#include "engine/Screenshot.h"
#include "engine/Time.h"

namespace {
// The longest frame the game sees: after a stall the world moves on by at most this much.
constexpr float kLongestFrame = 1.0f / 3.0f;

bool driverAsked(const char* name) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && std::strstr(asked, name);
}

struct ContextFlavour {
  int profile, major, minor;
  bool es;
  const char* name;
};
constexpr ContextFlavour kFlavours[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, "OpenGL ES 3.0"},
                                        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, "OpenGL 3.3 core"}};
}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const Settings& settings) {
  const bool anyDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
  if (!anyDisplay) {
    Log::error("SdlBackend: no display (neither DISPLAY nor WAYLAND_DISPLAY nor SDL_VIDEODRIVER is set)");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::error("SdlBackend: no display (", SDL_GetError(), ")");
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "offscreen") == 0 && !driverAsked("offscreen")) {
    Log::error("SdlBackend: no display (only SDL's offscreen driver is available)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // One more hold on the GL library than the windows take, so the driver stays loaded until the process
  // ends (it keeps a few allocations of its own for good; loaded, they can be told from ours).
  static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)glLoaded;
  // The software rasteriser allocates and frees large vertex buffers on every draw; kept in the heap
  // rather than returned to the system, they cost no page faults frame after frame.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  backend->mFixedFrameSeconds = settings.fixedFrameSeconds;
  backend->mFinishFrames = settings.finishFrames;
  for (const ContextFlavour& flavour : kFlavours) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, flavour.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, flavour.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, flavour.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) continue;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      SDL_DestroyWindow(window);
      continue;
    }
    backend->mWindow = window;
    backend->mContext = context;
    Gl::setEsContext(flavour.es);
    Log::write("SdlBackend: ", driver ? driver : "?", " window ", settings.width, "x", settings.height, ", ",
               flavour.name, " (", reinterpret_cast<const char*>(glGetString(GL_VERSION)), ", ",
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ")");
    break;
  }
  if (!backend->mWindow) {
    Log::error("SdlBackend: no OpenGL ES 3.0 or OpenGL 3.3 context (", SDL_GetError(), ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // A fixed frame time never waits, not even for a blank.
  if (settings.fixedFrameSeconds > 0.0f) SDL_GL_SetSwapInterval(0);
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(backend->mWindow), &mode) == 0 && mode.refresh_rate > 0)
    backend->mRefreshRate = mode.refresh_rate;
  GraphicsContext::markNew();
  backend->mPlatform = std::make_unique<SdlPlatform>(backend->mWindow);
  backend->mRenderer = std::make_unique<Renderer>();
  if (!backend->mRenderer->ready()) {
    Log::error("SdlBackend: the renderer cannot draw with this context");
    return nullptr;
  }
  backend->refreshSize();
  ScreenProbe::addCommand();
  return backend;
}

SdlBackend::~SdlBackend() {
  mRenderer.reset();  // its GL objects go while the context is still current
  mPlatform.reset();
  SDL_GL_MakeCurrent(mWindow, nullptr);
  if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
  if (mWindow) SDL_DestroyWindow(mWindow);
}

void SdlBackend::refreshSize() {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(mWindow, &width, &height);
  if (width > 0 && height > 0 && (width != Screen::width() || height != Screen::height()))
    Screen::setSize(width, height);
}

bool SdlBackend::pollEvents() {
  int windowWidth = 1, windowHeight = 1;
  SDL_GetWindowSize(mWindow, &windowWidth, &windowHeight);
  const float scaleX = static_cast<float>(Screen::width()) / static_cast<float>(std::max(windowWidth, 1));
  const float scaleY = static_cast<float>(Screen::height()) / static_cast<float>(std::max(windowHeight, 1));
  // Window coordinates run down from the top; the engine's pixels run up from the bottom.
  auto mousePixels = [&](int x, int y) {
    return glm::vec2(static_cast<float>(x) * scaleX, static_cast<float>(windowHeight - y) * scaleY);
  };
  auto fingerPixels = [](float x, float y) {
    return glm::vec2(x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height()));
  };
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        handleWindowEvent(event.window, open);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        setPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        break;
      case SDL_RENDER_DEVICE_RESET:
        adoptNewContext();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
          Input::setPointer(event.type == SDL_MOUSEBUTTONDOWN, mousePixels(event.button.x, event.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) Input::movePointer(mousePixels(event.motion.x, event.motion.y));
        break;
      case SDL_FINGERDOWN:
        if (!mFingerDown) {
          mFingerDown = true;
          mFinger = event.tfinger.fingerId;
          Input::setPointer(true, fingerPixels(event.tfinger.x, event.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (mFingerDown && event.tfinger.fingerId == mFinger)
          Input::movePointer(fingerPixels(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (mFingerDown && event.tfinger.fingerId == mFinger) {
          mFingerDown = false;
          Input::setPointer(false, fingerPixels(event.tfinger.x, event.tfinger.y));
        }
        break;
      default:
        break;
    }
  }
  mPlatform->tick();
  return open;
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& event, bool& open) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      open = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      refreshSize();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      setPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      setPaused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      postAppEvent(AppEvent::FocusGained);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      postAppEvent(AppEvent::FocusLost);
      break;
    default:
      break;
  }
}

// A phone reports going to the background both as the app's event and as its window minimised: one pause.
void SdlBackend::setPaused(bool paused) {
  if (paused == mPaused) return;
  mPaused = paused;
  postAppEvent(paused ? AppEvent::Paused : AppEvent::Resumed);
}

// SDL on a phone makes a new context itself when the old one was lost in the background, and says so with
// SDL_RENDER_DEVICE_RESET; loseGraphicsContext does the same on a desktop.
void SdlBackend::adoptNewContext() {
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  if (!current) return;
  mContext = current;
  mRenderer->abandon();
  mRenderer = std::make_unique<Renderer>();
  GraphicsContext::markNew();
  Log::write("SdlBackend: the graphics context was lost; drawing resources made again",
             mRenderer->ready() ? "" : ", but the renderer cannot draw with the new context");
}

bool SdlBackend::loseGraphicsContext() {
  SDL_GL_MakeCurrent(mWindow, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
  mContext = nullptr;
  // The attributes of the flavour that worked are still set. The new context is taken on at once, as the
  // frame may still be drawn.
  if (!SDL_GL_CreateContext(mWindow)) {
    Log::write("SdlBackend: no new graphics context after the loss (", SDL_GetError(), ")");
    return false;
  }
  adoptNewContext();
  return true;
}

void SdlBackend::applySwapInterval(int vSyncCount) {
  mAskedVSync = vSyncCount;
  if (vSyncCount > 0 && SDL_GL_SetSwapInterval(vSyncCount) == 0) return;
  // Every blank will do when the display itself runs at about the target rate; else the sleep paces.
  const int target = Time::targetFrameRate();
  if (vSyncCount > 0 && target > 0 && mRefreshRate <= target * 11 / 10 && SDL_GL_SetSwapInterval(1) == 0) return;
  SDL_GL_SetSwapInterval(0);
}

float SdlBackend::waitFrame() {
  if (mFixedFrameSeconds > 0.0f) {
    mRealFrameSeconds = mFixedFrameSeconds;
    return mFixedFrameSeconds;
  }
  if (Time::vSyncCount() != mAskedVSync) applySwapInterval(Time::vSyncCount());
  const int target = Time::targetFrameRate();
  Clock::time_point now = Clock::now();
  // The swap waits for the blank when vsync works; otherwise (and under Xvfb, where swapping never
  // waits) sleeping to the frame's deadline keeps the target rate.
  if (target > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    // The first frame waits for no earlier one.
    if (mFirstFrame || mNextFrame + period < now) mNextFrame = now;
    if (!mFirstFrame) mNextFrame += period;
    if (mNextFrame > now) std::this_thread::sleep_until(mNextFrame);
    now = Clock::now();
  }
  float seconds = mFirstFrame ? 1.0f / static_cast<float>(target > 0 ? target : mRefreshRate)
                              : std::chrono::duration<float>(now - mLastFrame).count();
  mFirstFrame = false;
  mLastFrame = now;
  mRealFrameSeconds = seconds;
  return std::clamp(seconds, 1e-4f, kLongestFrame);
}

void SdlBackend::present() {
  refreshSize();
  if (mPresented)
    RenderPasses::runAll(Screen::width(), Screen::height());
  else
    RenderPasses::runFirst(Screen::width(), Screen::height());
  SDL_GL_SwapWindow(mWindow);
  if (mFinishFrames) glFinish();
  if (!mPresented) {
    mPresented = true;
    Log::write("SdlBackend: first frame presented");
  }
}

double SdlBackend::drawAndFinish() {
  const auto begin = Clock::now();
  refreshSize();
  RenderPasses::runAll(Screen::width(), Screen::height());
  glFinish();
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

bool SdlBackend::saveScreenshot(const std::string& path) {
  drawAndFinish();
  const auto pixels = Screenshot::readFramebuffer(Screen::width(), Screen::height());
  return Screenshot::writePng(path, Screen::width(), Screen::height(), pixels);
}
