#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "engine/Assets.h"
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
const char* const kSprites[] = {"Images/ui/panel", "Images/build_bar_1", "Images/ui/panel_dark", "Images/build_bar_3"};
constexpr int kRows = static_cast<int>(std::size(kSprites));

// Rows from the top, each a sprite on the left and a label on the right: sprite, text, sprite, text, ...
// `over`: children drawn after the rows.
std::string interfaceJson(const std::string& over = "") {
  std::string children = R"({"name": "Backdrop", "components": [{"type": "RectTransform", "stretch": true},
      {"type": "Image", "color": [0, 0, 0, 1]}]})";
  for (int i = 0; i < kRows; ++i) {
    const std::string top = std::to_string(1.0f - static_cast<float>(i) / kRows);
    const std::string bottom = std::to_string(1.0f - static_cast<float>(i + 1) / kRows + 0.02f);
    children += R"(, {"name": "Picture", "components": [{"type": "RectTransform", "anchorMin": [0.05, )" + bottom +
                R"(], "anchorMax": [0.45, )" + top + R"(]}, {"type": "Image", "sprite": ")" + kSprites[i] + R"("}]})";
    children += R"(, {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0.55, )" + bottom +
                R"(], "anchorMax": [0.95, )" + top + R"(]}, {"type": "Text", "text": "Row", "fontSize": 40}]})";
  }
  return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + over + "]}";
}

// The mean colour of a square of texels around a sprite's centre, premultiplied (over black).
glm::vec3 centreOf(const Sprite& sprite, int half) {
  glm::vec3 sum(0.0f);
  int count = 0;
  for (int y = sprite.height / 2 - half; y < sprite.height / 2 + half; ++y)
    for (int x = sprite.width / 2 - half; x < sprite.width / 2 + half; ++x) {
      const std::uint8_t* p = &sprite.pixels()[(static_cast<size_t>(y) * sprite.width + x) * 4];
      sum += glm::vec3(p[0], p[1], p[2]) * (p[3] / 255.0f);
      ++count;
    }
  return sum / static_cast<float>(count);
}

// Sprites of different pictures share a texture and labels share their font's: over the plain backdrop the
// interleaved rows take a draw for the sprites and one for the labels, and each picture keeps its colours.
// A wholly transparent element over everything (a hit area) changes no pixel, so it costs no draw: without
// it being left out it would need a draw of its own above the rows.
class UiBatchDrawOverTest : public WindowFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(UiBatchDrawOverTest, InterleavedSpritesAndLabelsTakeOneDrawEachAndShowTheirOwnPictures) {
  auto prototype = Resources::parseTemplate(interfaceJson(GetParam()), "test");
  ASSERT_TRUE(prototype);
  Engine::instance().scene().instantiate(*prototype);
  Engine::instance().scene().frame();
  mBackend->drawAndFinish();
  EXPECT_EQ(UiModule::lastDrawCalls(), 3);
  const std::vector<std::uint8_t> frame = Screenshot::readFramebuffer(kWidth, kHeight);
  for (int i = 0; i < kRows; ++i) {
    const auto sprite = Resources::loadSprite(kSprites[i]);
    ASSERT_TRUE(sprite) << kSprites[i];
    const glm::vec3 expected = centreOf(*sprite, 4);
    const int y = static_cast<int>((static_cast<float>(i) + 0.5f) * kHeight / kRows);  // rows from the top
    const std::uint8_t* pixel = &frame[(static_cast<size_t>(y) * kWidth + kWidth / 4) * 4];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], expected[c], 12.0f) << kSprites[i] << ", channel " << c;
  }
}
INSTANTIATE_TEST_SUITE_P(Over, UiBatchDrawOverTest,
                         ::testing::Values("", R"(, {"name": "HitArea", "components": [{"type": "RectTransform",
                             "stretch": true}, {"type": "Image", "color": [1, 1, 1, 0]}]})"),
                         [](const auto& info) { return info.index == 0 ? std::string("Nothing") : std::string("TransparentHitArea"); });
}  // namespace
