#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include "TestSupport.h"
#include <SDL.h>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/Gl.h"
#include "engine/Input.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Screenshot.h"
#include "engine/SdlBackend.h"

#include <stb_image.h>

namespace {
constexpr int kWidth = 270, kHeight = 480;

// A real window (SDL's offscreen driver under ctest) drawing a scene of our own.
class RenderWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Screen::setSize(kWidth, kHeight);
    SdlBackend::Settings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    backend() = SdlBackend::create(settings);
  }
  static void TearDownTestSuite() { backend().reset(); }
  static std::unique_ptr<SdlBackend>& backend() {
    static std::unique_ptr<SdlBackend> window;
    return window;
  }

  void SetUp() override {
    if (!backend()) GTEST_SKIP() << "no window: set SDL_VIDEODRIVER=offscreen or DISPLAY";
    Screen::setSize(kWidth, kHeight);
    Scene::setCurrent(&mScene);
  }
  void TearDown() override {
    mScene.clear();
    TestSupport::resetEngine();
  }

  Camera* camera(const glm::vec3& position, const glm::vec3& euler, bool orthographic = false) {
    GameObject* object = mScene.createObject("Main Camera");
    object->setTag("MainCamera");
    object->setPosition(position);
    object->setEulerAngles(euler);
    auto* cam = object->addComponent<Camera>();
    cam->orthographic = orthographic;
    cam->orthographicSize = 6.0f;
    cam->backgroundColor = {0.2f, 0.4f, 0.9f, 1.0f};
    return cam;
  }
  GameObject* cube(const glm::vec3& position, const glm::vec4& color, MaterialKind kind = MaterialKind::Default) {
    GameObject* object = mScene.createObject("Cube");
    object->setPosition(position);
    auto* renderer = object->addComponent<MeshRenderer>();
    renderer->material().setKind(kind);
    renderer->material().setColor(color);
    return object;
  }
  // Top-down RGBA of the drawn frame.
  std::vector<std::uint8_t> draw() {
    backend()->renderer().renderScene(mScene, kWidth, kHeight);
    return Screenshot::readFramebuffer(kWidth, kHeight);
  }
  // Pixel at engine screen coordinates (origin bottom-left).
  static glm::ivec3 at(const std::vector<std::uint8_t>& image, glm::vec2 screen) {
    const int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    const std::uint8_t* p = &image[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
  }

  Scene mScene;
};

TEST_F(RenderWindowTest, BlocksOfTwoMaterialsTakeOneDrawEach) {
  camera({0, 8, -12}, {30, 0, 0});
  for (int x = -2; x <= 2; ++x)
    for (int z = 0; z < 4; ++z) cube({x, 0, z}, {0.4f, 0.8f, 0.3f, 1}, z % 2 ? MaterialKind::Metal : MaterialKind::Default);
  draw();
  const Renderer::Stats& stats = backend()->renderer().lastFrame();
  EXPECT_EQ(stats.batches, 2);
  EXPECT_EQ(stats.instances, 20 + 5);  // box faces: the 20 tops and the front row's fronts
  // Two shadow draws, two world draws and the sky.
  EXPECT_EQ(stats.drawCalls, 5);
}

// Mouse and touch reach the engine's pointer in pixels from the bottom-left corner; closing ends the run.
TEST_F(RenderWindowTest, PointerAndCloseEventsReachTheEngine) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 30;
  press.button.y = 100;  // from the top
  SDL_PushEvent(&press);
  EXPECT_TRUE(backend()->pollEvents());
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonDown());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(30, kHeight - 100));

  SDL_Event finger{};
  finger.type = SDL_FINGERUP;  // a finger never put down is not the pointer
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  SDL_PushEvent(&finger);
  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  release.button.y = 20;
  SDL_PushEvent(&release);
  EXPECT_TRUE(backend()->pollEvents());
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonUp());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(30, kHeight - 20));

  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  SDL_PushEvent(&finger);
  EXPECT_TRUE(backend()->pollEvents());
  Input::beginFrame();
  EXPECT_TRUE(Input::getMouseButtonDown());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(kWidth * 0.25f, kHeight * 0.25f));
  finger.type = SDL_FINGERUP;
  SDL_PushEvent(&finger);
  EXPECT_TRUE(backend()->pollEvents());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(backend()->pollEvents());
}

struct ProjectionCase {
  const char* name;
  bool orthographic;
  glm::vec3 cubeAt;
};

void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }

class RenderProjectionTest : public RenderWindowTest, public ::testing::WithParamInterface<ProjectionCase> {};

// The renderer's picture and the camera's projection agree: a block shows where worldToScreenPoint puts it.
TEST_P(RenderProjectionTest, ABlockShowsWhereTheCameraProjectsIt) {
  Camera* cam = camera({2, 9, -9}, {40, 20, 0}, GetParam().orthographic);
  cube(GetParam().cubeAt, {1.0f, 0.1f, 0.1f, 1.0f}, MaterialKind::Emissive);
  const auto image = draw();
  const glm::vec3 centre = cam->worldToScreenPoint(GetParam().cubeAt);
  ASSERT_GT(centre.x, 10.0f);
  ASSERT_LT(centre.x, kWidth - 10.0f);
  const glm::ivec3 hit = at(image, centre);
  EXPECT_GT(hit.r, 150) << "at " << centre.x << "," << centre.y;
  EXPECT_LT(hit.g, 120);
  // Well away from the block there is only sky.
  const glm::vec2 away(centre.x < kWidth / 2 ? kWidth - 5.0f : 5.0f, centre.y < kHeight / 2 ? kHeight - 5.0f : 5.0f);
  const glm::ivec3 sky = at(image, away);
  EXPECT_GT(sky.b, sky.r);
}

INSTANTIATE_TEST_SUITE_P(Cameras, RenderProjectionTest,
                         ::testing::Values(ProjectionCase{"Perspective", false, {3, 0, 1}},
                                           ProjectionCase{"PerspectiveOffCentre", false, {6.5f, 2.3f, -0.9f}},
                                           ProjectionCase{"Orthographic", true, {3, 0, 1}},
                                           ProjectionCase{"OrthographicOffCentre", true, {5, 1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderWindowTest, ScreenshotsAreStoredTopRowFirst) {
  camera({0, 0, -10}, {0, 0, 0});
  cube({0, 2.5f, 0}, {1.0f, 0.1f, 0.1f, 1.0f}, MaterialKind::Emissive);
  TestSupport::TempDir dir;
  const std::string path = dir.file("shot.png");
  ASSERT_TRUE(backend()->saveScreenshot(path));
  int w = 0, h = 0, channels = 0;
  stbi_uc* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  auto redRows = [&](int from, int to) {
    int count = 0;
    for (int y = from; y < to; ++y) {
      const stbi_uc* p = &png[(static_cast<size_t>(y) * w + w / 2) * 4];
      count += p[0] > 150 && p[1] < 100 ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(redRows(0, h / 2), 10);  // the block above the middle appears in the upper half of the file
  EXPECT_EQ(redRows(h / 2, h), 0);
  stbi_image_free(png);
  EXPECT_FALSE(backend()->saveScreenshot(dir.file("missing-folder/shot.png")));
}
// The sun's depth map is drawn again only when the sun would see something new: the same scene drawn twice
// reuses it (one draw per caster batch fewer) and looks the same; a block that moves draws it again.
TEST_F(RenderWindowTest, TheShadowMapIsRedrawnOnlyWhenItsCastersMove) {
  camera({0, 8, -12}, {30, 0, 0});
  for (int x = -2; x <= 2; ++x) cube({x, 0, 0}, {0.4f, 0.8f, 0.3f, 1});
  GameObject* mover = cube({0, 2, 2}, {0.8f, 0.3f, 0.3f, 1});
  const auto first = draw();
  const Renderer::Stats drawn = backend()->renderer().lastFrame();
  EXPECT_FALSE(drawn.shadowReused);
  const auto again = draw();
  const Renderer::Stats reused = backend()->renderer().lastFrame();
  EXPECT_TRUE(reused.shadowReused);
  EXPECT_LT(reused.drawCalls, drawn.drawCalls);
  EXPECT_TRUE(first == again) << "the reused shadow map changed the picture";
  mover->setPosition({1, 2, 2});
  draw();
  EXPECT_FALSE(backend()->renderer().lastFrame().shadowReused);
}

// Casters that stood still keep a depth map of their own: while one block moves, only it is drawn (over a
// copy of that map), and the picture is the one every caster drawn afresh gives once it has settled too.
TEST_F(RenderWindowTest, OnlyMovingCastersAreDrawnOverTheSettledShadowMap) {
  camera({0, 8, -12}, {30, 0, 0});
  for (int x = -2; x <= 2; ++x) cube({x, 0, 0}, {0.4f, 0.8f, 0.3f, 1});
  GameObject* mover = cube({0, 2, 2}, {0.8f, 0.3f, 0.3f, 1});
  const auto settle = [&] {
    for (int pass = 0; pass <= DrawList::kSettledPasses; ++pass) draw();
  };
  settle();
  mover->setPosition({1, 2, 1});
  draw();  // the settled casters without the mover
  const Renderer::Stats everyCaster = backend()->renderer().lastFrame();
  mover->setPosition({1, 2, 0});
  const auto moving = draw();
  const Renderer::Stats onlyTheMover = backend()->renderer().lastFrame();
  EXPECT_FALSE(onlyTheMover.shadowReused);
  EXPECT_GT(onlyTheMover.shadowCasters, 0);
  EXPECT_LT(onlyTheMover.shadowCasters, everyCaster.shadowCasters);
  settle();
  EXPECT_TRUE(moving == draw()) << "the mover's shadow over the settled map differs from every caster drawn afresh";
}

// The world image: every pixel of a phone-sized window, 540 pixels across a larger one, never below half.
TEST(RenderWorldScaleTest, TheWorldIsDrawnAtAShareOfTheWindow) {
  struct Case {
    int width;
    float scale;
  } cases[] = {{270, 1.0f}, {540, 1.0f}, {720, 1.0f}, {900, 0.6f}, {1080, 0.5f}, {2160, 0.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Renderer::worldScaleFor(c.width), c.scale) << c.width;
}

// Where the world is drawn at a share of the window's pixels, or smoothed with four samples a pixel, it
// goes into an image of its own that is laid over the whole window: a block at its place, sky to the corner.
TEST_F(RenderWindowTest, AWorldImageOfItsOwnCoversTheWindow) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  struct Case {
    float scale;
    EdgeSmoothing smooth;
    int width, height, samples;
  } cases[] = {{1.0f, EdgeSmoothing::None, kWidth, kHeight, 0},
               {0.5f, EdgeSmoothing::None, kWidth / 2, kHeight / 2, 0},
               {1.0f, EdgeSmoothing::Multisample, kWidth, kHeight, most >= 4 ? 4 : 0},
               {0.5f, EdgeSmoothing::Multisample, kWidth / 2, kHeight / 2, most >= 4 ? 4 : 0},
               {1.0f, EdgeSmoothing::EdgeLines, kWidth, kHeight, 0},
               {0.5f, EdgeSmoothing::EdgeLines, kWidth / 2, kHeight / 2, 0}};
  camera({0, 0, -10}, {0, 0, 0});
  cube({0, 0, 0}, {1.0f, 0.1f, 0.1f, 1.0f}, MaterialKind::Emissive);
  for (const Case& c : cases) {
    backend()->renderer().setWorldScale(c.scale);
    backend()->renderer().setEdgeSmoothing(c.smooth);
    const auto image = draw();
    const Renderer::Stats& stats = backend()->renderer().lastFrame();
    EXPECT_EQ(stats.worldWidth, c.width) << c.scale << " " << edgeSmoothingName(c.smooth);
    EXPECT_EQ(stats.worldHeight, c.height) << c.scale << " " << edgeSmoothingName(c.smooth);
    EXPECT_EQ(stats.samples, c.samples) << c.scale << " " << edgeSmoothingName(c.smooth);
    const glm::ivec3 centre = at(image, {kWidth / 2.0f, kHeight / 2.0f});
    EXPECT_GT(centre.r, 150) << c.scale << " " << edgeSmoothingName(c.smooth);
    EXPECT_LT(centre.g, 100) << c.scale << " " << edgeSmoothingName(c.smooth);
    const glm::ivec3 corner = at(image, {2.0f, 2.0f});
    EXPECT_GT(corner.b, corner.r) << c.scale << " " << edgeSmoothingName(c.smooth);
  }
  backend()->renderer().setWorldScale(0.0f);
  backend()->renderer().setEdgeSmoothing(EdgeSmoothing::None);
}

// Edge lines blend a slanted silhouette into the sky: pixels along it take part of both colours, as none
// did before, while the block's inside and the open sky keep theirs.
TEST_F(RenderWindowTest, EdgeLinesBlendASlantedSilhouetteIntoTheSky) {
  camera({0, 0, -10}, {0, 0, 0}, true);
  GameObject* block = cube({0, 0, 0}, {1.0f, 0.1f, 0.1f, 1.0f}, MaterialKind::Emissive);
  block->setEulerAngles({0, 0, 20});
  block->setLocalScale({4, 4, 4});
  const auto blendedPixels = [&](EdgeSmoothing form, glm::ivec3& inside, glm::ivec3& sky) {
    backend()->renderer().setEdgeSmoothing(form);
    const auto image = draw();
    inside = at(image, {kWidth / 2.0f, kHeight / 2.0f});
    sky = at(image, {2.0f, 2.0f});
    int blended = 0;
    for (size_t i = 0; i < image.size(); i += 4)
      if (image[i + 2] > inside.b + 30 && image[i + 2] < sky.b - 30) ++blended;
    return blended;
  };
  glm::ivec3 plainInside, plainSky, smoothInside, smoothSky;
  const int plain = blendedPixels(EdgeSmoothing::None, plainInside, plainSky);
  const int smooth = blendedPixels(EdgeSmoothing::EdgeLines, smoothInside, smoothSky);
  backend()->renderer().setEdgeSmoothing(EdgeSmoothing::None);
  // The silhouette is about 4 x 160 pixels long; a slanted edge's pixels are covered in every share.
  EXPECT_LT(plain, 10);
  EXPECT_GT(smooth, 200);
  EXPECT_GT(backend()->renderer().lastFrame().smoothedEdges, 0);
  EXPECT_EQ(smoothInside, plainInside);
  EXPECT_EQ(smoothSky, plainSky);
}
}  // namespace
