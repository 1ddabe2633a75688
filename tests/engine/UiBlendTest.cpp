#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "engine/Engine.h"
#include "engine/RenderPasses.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Screenshot.h"
#include "engine/SdlBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

namespace {
constexpr float kBackdrop[3] = {0.6f, 0.8f, 0.4f};

// A translucent interface image over an opaque one, as a dialog's shade lies over the game.
struct Overlay {
  const char* what;
  const char* sprite;  // empty: the plain white quad of a sprite-less image
  float color[4];
};
const Overlay kOverlays[] = {
    {"build menu shade", "", {0.0f, 0.0f, 0.0f, 0.35f}},
    {"black at 0.7", "", {0.0f, 0.0f, 0.0f, 0.7f}},
    {"dialog backdrop", "Images/ui/white", {0.02f, 0.03f, 0.08f, 0.7f}},
    {"black at 0.9", "", {0.0f, 0.0f, 0.0f, 0.9f}},
    {"red tint", "", {1.0f, 0.0f, 0.0f, 0.7f}},
    // Light colours are where straight and premultiplied alpha part: white at 0.5 must not brighten twice.
    {"white haze", "Images/ui/white", {1.0f, 1.0f, 1.0f, 0.5f}},
};
constexpr int kBands = static_cast<int>(std::size(kOverlays));

std::string number(float value) { return std::to_string(value); }

// One canvas: the opaque backdrop, then each overlay as a horizontal band, top to bottom.
std::string interfaceJson() {
  std::string children = R"({"name": "Backdrop", "components": [{"type": "RectTransform", "stretch": true},
      {"type": "Image", "color": [)" + number(kBackdrop[0]) + ", " + number(kBackdrop[1]) + ", " +
                         number(kBackdrop[2]) + ", 1]}]}";
  const float band = 1.0f / kBands;
  for (int i = 0; i < kBands; ++i) {
    const Overlay& overlay = kOverlays[i];
    const float top = 1.0f - band * static_cast<float>(i);
    children += R"(, {"name": "Band", "components": [{"type": "RectTransform", "anchorMin": [0, )" +
                number(top - band) + R"(], "anchorMax": [1, )" + number(top) + R"(]},
        {"type": "Image", )" + (overlay.sprite[0] ? "\"sprite\": \"" + std::string(overlay.sprite) + "\", " : "") +
                R"("color": [)" + number(overlay.color[0]) + ", " + number(overlay.color[1]) + ", " +
                number(overlay.color[2]) + ", " + number(overlay.color[3]) + "]}]}";
  }
  return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}";
}

// The drawn frame of a real window (SDL's offscreen driver under ctest).
using UiBlendTest = WindowFixture;

// The screen shows each overlay as "over" compositing says: its colour times its alpha plus what lies
// under it times one minus its alpha, to within rounding.
TEST_F(UiBlendTest, TranslucentImagesDimAndTintByTheirAlpha) {
  auto prototype = Resources::parseTemplate(interfaceJson(), "test");
  ASSERT_TRUE(prototype);
  Engine::instance().scene().instantiate(*prototype);
  Engine::instance().scene().frame();
  mBackend->drawAndFinish();
  const std::vector<std::uint8_t> frame = Screenshot::readFramebuffer(kWidth, kHeight);

  for (int i = 0; i < kBands; ++i) {
    const Overlay& overlay = kOverlays[i];
    const int y = static_cast<int>((static_cast<float>(i) + 0.5f) * kHeight / kBands);  // rows from the top
    const std::uint8_t* pixel = &frame[(static_cast<size_t>(y) * kWidth + kWidth / 2) * 4];
    const float alpha = overlay.color[3];
    for (int c = 0; c < 3; ++c) {
      const float expected = 255.0f * (overlay.color[c] * alpha + kBackdrop[c] * (1.0f - alpha));
      EXPECT_NEAR(pixel[c], expected, 3.0f) << overlay.what << ", channel " << c;
    }
  }
}
}  // namespace
