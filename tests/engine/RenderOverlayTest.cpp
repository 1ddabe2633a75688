#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WindowFixture.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderPasses.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Screenshot.h"
#include "engine/SdlBackend.h"
#include "engine/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

namespace {

// An opaque blue panel over the whole window, as the interface's panels lie over the world.
const char* kPanel = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image", "color": [0.1, 0.2, 0.9, 1]}]}]})";

// The engine's scene in a real window (SDL's offscreen driver under ctest), with the interface installed.
class RenderOverlayTest : public WindowFixture {
 protected:
  GameObject* redCube(const glm::vec3& position, bool overlay) {
    GameObject* object = Engine::instance().scene().createObject("Cube");
    object->setPosition(position);
    auto* renderer = object->addComponent<MeshRenderer>();
    renderer->material().setKind(MaterialKind::Emissive);
    renderer->material().setColor({1.0f, 0.1f, 0.1f, 1.0f});
    renderer->setOverlay(overlay);
    return object;
  }
  glm::ivec3 at(const std::vector<std::uint8_t>& image, glm::vec2 screen) const {
    const int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    const std::uint8_t* p = &image[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }

};

// Gold pop-ups fly into the interface: renderers and texts marked overlay show over its panels, the rest of
// the world stays under them.
TEST_F(RenderOverlayTest, OverlayRenderersAndTextsShowOverTheInterface) {
  Scene& scene = Engine::instance().scene();
  GameObject* eye = scene.createObject("Main Camera");
  eye->setTag("MainCamera");
  eye->setPosition({0, 0, -10});
  auto* camera = eye->addComponent<Camera>();
  const glm::vec3 overlayAt(-2.0f, 2.5f, 0.0f), worldAt(2.0f, 2.5f, 0.0f);
  redCube(overlayAt, true);
  redCube(worldAt, false);
  GameObject* label = scene.createObject("Label");
  label->setPosition({0, -2.5f, 0});
  auto* text = label->addComponent<TextMesh>();
  text->setText("88");
  text->setCharacterSize(2.0f);
  text->setColor({1.0f, 0.9f, 0.2f, 1.0f});
  text->setOverlay(true);
  auto prototype = Resources::parseTemplate(kPanel, "test");
  ASSERT_TRUE(prototype);
  scene.instantiate(*prototype);
  scene.frame();
  mBackend->drawAndFinish();
  const std::vector<std::uint8_t> image = Screenshot::readFramebuffer(kWidth, kHeight);

  const glm::ivec3 overlayCube = at(image, glm::vec2(camera->worldToScreenPoint(overlayAt)));
  EXPECT_GT(overlayCube.r, 150);
  EXPECT_LT(overlayCube.b, 100);
  const glm::ivec3 worldCube = at(image, glm::vec2(camera->worldToScreenPoint(worldAt)));
  EXPECT_LT(worldCube.r, 60) << "the panel hides the world's cube";
  EXPECT_GT(worldCube.b, 200);
  // The label's glyphs, yellow on the blue panel.
  int yellow = 0;
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const glm::ivec3 p = at(image, {static_cast<float>(x), static_cast<float>(y)});
      yellow += p.r > 200 && p.g > 170 && p.b < 120 ? 1 : 0;
    }
  EXPECT_GT(yellow, 200);
}
}  // namespace
