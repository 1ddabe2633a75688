/*
 * Draws the same scene twice into a window, first with RenderPasses::runFirst and then as a full
 * frame, and compares the two pictures byte by byte. The world's draw count tells whether the
 * first frame left the world out, which it may do when the top layer hides it. The cases differ in
 * that layer alone, and the picture must be the same in all of them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Gl.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderPasses.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"

namespace {
// A world under an interface whose top layer may cover it, as the loading screen covers the game at start.
struct Case {
  const char* name;
  // Pasted into a JSON array by interfaceJson, so it is a list of objects parted by commas,
  // without brackets.
  const char* layer;  // the Loading node's RectTransform and Image
  bool covers;
};

// The first two layers hide the window. The other three each miss on one point: an alpha of 0.6, a
// picture with transparent texels, and a rectangle that starts at a tenth of the height.
const Case kCases[] = {
    {"LoadingPicture",
     R"({"type": "RectTransform", "stretch": true}, {"type": "Image", "sprite": "Images/ui/loading_bg", "cover": true})",
     true},
    {"PlainOpaque", R"({"type": "RectTransform", "stretch": true}, {"type": "Image", "color": [0.2, 0.5, 0.3, 1]})",
     true},
    {"SeeThroughColour",
     R"({"type": "RectTransform", "stretch": true}, {"type": "Image", "sprite": "Images/ui/loading_bg", "cover": true,
         "color": [1, 1, 1, 0.6]})",
     false},
    {"PictureWithTransparentTexels",
     R"({"type": "RectTransform", "stretch": true}, {"type": "Image", "sprite": "Images/ui/logo"})", false},
    {"NotTheWholeWindow",
     R"({"type": "RectTransform", "anchorMin": [0, 0.1], "anchorMax": [1, 1]},
        {"type": "Image", "sprite": "Images/ui/loading_bg", "cover": true})",
     false},
};

// Lets GoogleTest name a case in its messages instead of printing the bytes of the struct.
void PrintTo(const Case& layer, std::ostream* out) { *out << layer.name; }

// Loading comes after Hud, so it lies on top; its own children, the logo and the text, are needed
// in the picture even when the world is not.
std::string interfaceJson(const char* layer) {
  return std::string(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Hud", "components": [{"type": "RectTransform", "anchorMin": [0.1, 0.8], "anchorMax": [0.9, 0.95]},
          {"type": "Image", "sprite": "Images/ui/panel_dark"}]},
      {"name": "Loading", "components": [)") + layer + R"(], "children": [
          {"name": "Logo", "components": [{"type": "RectTransform", "anchorMin": [0.1, 0.6], "anchorMax": [0.9, 0.8]},
              {"type": "Image", "sprite": "Images/ui/logo", "preserveAspect": true}]},
          {"name": "Text", "components": [{"type": "RectTransform", "anchorMin": [0, 0.2], "anchorMax": [1, 0.3]},
              {"type": "Text", "text": "Loading...", "fontSize": 40}]}]}]})";
}

// WindowFixture is already a test class, so the parameter comes in through WithParamInterface
// rather than TestWithParam.
class FirstFrameTest : public WindowFixture, public testing::WithParamInterface<Case> {};

// A window's first frame: under a cover the world is not drawn, yet the picture is the full frame's.
TEST_P(FirstFrameTest, UnderACoverTheWorldWaitsAndThePictureIsTheFullFrames) {
  Scene& scene = Engine::instance().scene();
  GameObject* eye = scene.createObject("Main Camera");
  eye->setTag("MainCamera");
  eye->setPosition({0, 0, -10});
  eye->addComponent<Camera>();
  // Gives the world something to draw; without it the draw count would be 0 with or without a
  // cover.
  auto* cube = scene.createObject("Cube")->addComponent<MeshRenderer>();
  cube->material().setColor({1.0f, 0.1f, 0.1f, 1.0f});
  auto prototype = Resources::parseTemplate(interfaceJson(GetParam().layer), "test");
  ASSERT_TRUE(prototype);
  scene.instantiate(*prototype);
  scene.frame();
  const Renderer& world = mBackend->renderer();

  RenderPasses::runFirst(kWidth, kHeight);
  glFinish();
  const std::vector<std::uint8_t> first = Screenshot::readFramebuffer(kWidth, kHeight);
  // Taken now, because the full frame below replaces the figures of lastFrame.
  const int firstWorldDraws = world.lastFrame().drawCalls;
  mBackend->drawAndFinish();
  const std::vector<std::uint8_t> full = Screenshot::readFramebuffer(kWidth, kHeight);

  // Shows that the full frame does draw the world, so a count of 0 before it means the world was
  // skipped.
  EXPECT_GT(world.lastFrame().drawCalls, 0);
  if (GetParam().covers)
    EXPECT_EQ(firstWorldDraws, 0);
  else
    EXPECT_GT(firstWorldDraws, 0);
  ASSERT_EQ(first.size(), full.size());
  size_t differing = 0;
  // Adds 1 for each byte that differs.
  for (size_t i = 0; i < full.size(); ++i) differing += first[i] != full[i];
  EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Layers, FirstFrameTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });
}  // namespace
