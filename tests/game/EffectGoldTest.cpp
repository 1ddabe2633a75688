/*
 * Steps coins, gold labels, particle effects and the balloon through frames of 1/30 s and checks
 * where they move, how they look and when they disappear. The fixture sets up an orthographic main
 * camera, and its coin and label helpers create pop-ups that have already been started with init.
 * The pause and loading flags, the WorldEvents listener and LocalClock are shared state that tests
 * change between frames to see how the effects respond.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "WorldFixtures.h"
#include "core/GameFlags.h"
#include "engine/Camera.h"
#include "engine/LocalClock.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/TextMesh.h"
#include "screens/MainMenu.h"
#include "world/AutoDelete.h"
#include "world/BlockGoldTextScript.h"
#include "world/BlockGoldUpScript.h"
#include "world/Drone.h"
#include "world/WorldEvents.h"

namespace {
class EffectGoldTest : public ::testing::Test, public WorldFixture {
 protected:
  EffectGoldTest() {
    // An orthographic main camera looking down at the origin from the south-west, as the game's.
    GameObject* eye = object("Main Camera");
    eye->setTag("MainCamera");
    eye->setRotation(quatFromEuler({40, 45, 0}));
    // Moves the eye ten units back along its own view direction, so the origin lies in the middle
    // of the picture.
    eye->setPosition(eye->rotation() * glm::vec3(0, 0, -10));
    auto* camera = eye->addComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10.0f;
    // An orthographic view can start behind the eye; the negative plane keeps objects up to five
    // units behind it visible.
    camera->nearClipPlane = -5.0f;
    mCamera = camera;
  }
  BlockGoldUpScript* coin(const glm::vec3& from, const glm::vec3& to) {
    GameObject* coinObject = object("GoldUp");
    auto* script = coinObject->addComponent<BlockGoldUpScript>();
    // The curve's last key lies at 0.45, equal to mAnimationCurveTime, so the hop runs through the
    // whole curve.
    script->configure(nlohmann::json{{"mAnimationCurve", {{0, 0}, {0.15, 1.1}, {0.3, 1.5}, {0.45, 1.3}}},
                                     {"mAnimationCurveTime", 0.45}});
    script->init(from, to);
    return script;
  }
  BlockGoldTextScript* label(const glm::vec3& at) {
    GameObject* root = object("GoldText", nullptr, at);
    // Creates Icon and puts Star beneath it in one go; Icon's own renderer follows on the next
    // line. A label thus has meshes at two depths, and both must fade.
    object("Star", object("Icon", root))->addComponent<MeshRenderer>();
    root->find("Icon")->addComponent<MeshRenderer>();
    object("Text", root)->addComponent<TextMesh>();
    auto* script = root->addComponent<BlockGoldTextScript>();
    script->init("1.5K", at);
    return script;
  }
  Camera* mCamera = nullptr;
};

struct SpeedCase {
  glm::vec3 from, to;
  float speed;
};
// Prints the horizontal offset only, which is what tells the cases apart.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.from.x - c.to.x << "," << c.from.z - c.to.z; }

class EffectGoldSpeedTest : public ::testing::TestWithParam<SpeedCase>, public WorldFixture {};

TEST_P(EffectGoldSpeedTest, TheHopDriftsFasterTheFurtherItHasToGo) {
  GameObject* coinObject = object("GoldUp");
  auto* script = coinObject->addComponent<BlockGoldUpScript>();
  // No frame runs after init, so the coin must still stand at its starting point with its speed
  // already chosen.
  script->init(GetParam().from, GetParam().to);
  EXPECT_FLOAT_EQ(script->mSpeed, GetParam().speed);
  EXPECT_EQ(coinObject->position(), GetParam().from);
  EXPECT_TRUE(script->mStart);
}

INSTANTIATE_TEST_SUITE_P(Distances, EffectGoldSpeedTest,
                         ::testing::Values(SpeedCase{{3, 0, 1}, {0, 0, 0}, 6.0f}, SpeedCase{{0.2f, 0, 0}, {0, 0, 0}, 2.0f},
                                           SpeedCase{{0, 5, -4}, {1, 0, 0}, 8.0f}));

// Pop-ups fly over the interface's panels, but while a dialog is open they go under it with the world,
// also while the dialog pauses the build.
TEST_F(EffectGoldTest, PopupsGoUnderTheInterfaceWhileADialogIsOpen) {
  struct Dialog : WorldEvents {
    bool open = false;
    bool isOpenMenu() override { return open; }
  } dialog;
  GameObject* coinObject = coin({1, 1, 1}, {0.5f, 1, 0.5f})->gameObject();
  // The coin helper adds no renderer, so without this part there would be no overlay flag to read
  // on the coin.
  object("Face", coinObject)->addComponent<MeshRenderer>();
  GameObject* labelObject = label({0, 1, 0})->gameObject();
  // Reads the flags afresh on each call, those of the coin first and then the label's meshes and
  // text.
  auto overlaid = [&] {
    std::vector<bool> flags;
    for (GameObject* popup : {coinObject, labelObject}) {
      for (MeshRenderer* part : popup->getComponentsInChildren<MeshRenderer>(true)) flags.push_back(part->overlay());
      for (TextMesh* text : popup->getComponentsInChildren<TextMesh>(true)) flags.push_back(text->overlay());
    }
    return flags;
  };
  const size_t parts = overlaid().size();
  // Face, Icon, Star and Text. Without this count, the comparisons below would also pass on two
  // empty lists.
  ASSERT_EQ(parts, 4u);
  WorldEvents::setListener(&dialog);
  frames(1);
  EXPECT_EQ(overlaid(), std::vector<bool>(parts, true));
  dialog.open = true;
  GameFlags::BUILD_PAUSE = true;
  frames(1);
  EXPECT_EQ(overlaid(), std::vector<bool>(parts, false));
  GameFlags::BUILD_PAUSE = false;
  dialog.open = false;
  frames(1);
  EXPECT_EQ(overlaid(), std::vector<bool>(parts, true));
  // The dialog is a local object, so the listener must be cleared before it goes out of scope.
  WorldEvents::setListener(nullptr);
}

TEST_F(EffectGoldTest, ACoinHopsToItsPointThenFliesIntoTheGoldCounter) {
  // The counter's place is given in screen pixels, so the flight is measured below through
  // worldToScreenPoint.
  MainMenu::getInstance()->setGoldUpMovePoint({86, 916, 0});
  auto* script = coin({1, 1, 1}, {0.5f, 1, 0.5f});
  GameObject* coinObject = script->gameObject();
  frames(1);
  // The status is 0 during the hop and 1 on the way to the counter.
  EXPECT_EQ(script->mStatus, 0);
  EXPECT_GT(coinObject->position().y, 1.0f);  // on its way up
  frames(13);  // the hop lasts 0.45 s: it ends in the 14th frame
  EXPECT_EQ(script->mStatus, 1);
  EXPECT_NEAR(coinObject->position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(coinObject->position().z, 0.5f, 1e-4f);
  // On its way to the counter it moves towards the counter's screen point.
  const glm::vec3 before = mCamera->worldToScreenPoint(coinObject->position());
  frames(3);
  const glm::vec3 after = mCamera->worldToScreenPoint(coinObject->position());
  // Only the screen x and y are compared; the depth that worldToScreenPoint also returns is
  // dropped.
  EXPECT_LT(glm::distance(glm::vec2(after), glm::vec2(86, 916)), glm::distance(glm::vec2(before), glm::vec2(86, 916)));
  // Four seconds are ample for the rest of the flight, after which the coin must have removed
  // itself.
  frames(120);
  EXPECT_EQ(scene().find("GoldUp"), nullptr);
}

TEST_F(EffectGoldTest, PauseFreezesCoinsAndLabels) {
  auto* coinScript = coin({1, 1, 1}, {0, 1, 0});
  auto* labelScript = label({0, 1, 0});
  // Both pop-ups are already moving when the pause comes, so standing still is a real change.
  frames(2);
  const glm::vec3 coinAt = coinScript->gameObject()->position(), labelAt = labelScript->gameObject()->position();
  Game::BUILD_PAUSE = true;
  // Two seconds is longer than a label lives, so this also shows that paused time does not count
  // towards its end.
  frames(60);
  EXPECT_EQ(coinScript->gameObject()->position(), coinAt);
  EXPECT_EQ(labelScript->gameObject()->position(), labelAt);
  Game::BUILD_PAUSE = false;
  frames(1);
  EXPECT_NE(labelScript->gameObject()->position(), labelAt);
}

TEST_F(EffectGoldTest, ALabelRisesAndFadesForOneSecond) {
  auto* script = label({0, -8, 0});  // starts low, so it stays in view while rising
  GameObject* root = script->gameObject();
  frames(15);
  // Fifteen frames are 0.5 s: at 6 units per second the label has risen 3, from -8 to -5, and half
  // its opacity is gone.
  EXPECT_NEAR(root->position().y, -8.0f + 6.0f * 0.5f, 1e-3f);
  EXPECT_NEAR(root->find("Text")->getComponent<TextMesh>()->color().a, 0.5f, 1e-3f);
  EXPECT_NEAR(root->find("Icon")->getComponent<MeshRenderer>()->material().color().a, 0.5f, 1e-3f);
  EXPECT_NEAR(root->find("Icon/Star")->getComponent<MeshRenderer>()->material().color().a, 0.5f, 1e-3f);
  EXPECT_EQ(root->find("Text")->getComponent<TextMesh>()->text(), "1.5K");
  // The label takes on the camera's rotation, so its text faces the viewer squarely.
  EXPECT_EQ(root->rotation(), mCamera->gameObject()->rotation());
  // Under a view twice as wide the label is twice as large, so it keeps its size on screen.
  EXPECT_NEAR(root->localScale().x, 1.0f, 1e-6f);
  mCamera->orthographicSize = 20.0f;
  frames(1);
  EXPECT_NEAR(root->localScale().x, 2.0f, 1e-6f);
  // Completes 15 + 1 + 14 = 30 frames, exactly the second that a label lasts.
  frames(14);
  EXPECT_EQ(scene().find("GoldText"), nullptr);
}

TEST_F(EffectGoldTest, ALabelOutOfViewGoesAtOnce) {
  // At height 60 the label is far above a view of size 10. It must go in the first frame and not
  // after its second.
  label({0, 60, 0});
  frames(1);
  EXPECT_EQ(scene().find("GoldText"), nullptr);
}

TEST_F(EffectGoldTest, AnEffectGoesWhenItsParticlesHaveStopped) {
  // With no particle system there is nothing to wait for, so this object goes in the first frame,
  // while Dust has to stay until its particles are gone.
  GameObject* bare = object("Bare");
  bare->addComponent<AutoDelete>();
  GameObject* dust = object("Dust");
  auto* particles = dust->addComponent<ParticleSystem>();
  particles->setPreset(ParticlePreset::Dust);
  particles->play();
  dust->addComponent<AutoDelete>();
  frames(1);
  EXPECT_EQ(scene().find("Bare"), nullptr);
  EXPECT_NE(scene().find("Dust"), nullptr);
  frames(40);
  EXPECT_EQ(scene().find("Dust"), nullptr);
}

TEST_F(EffectGoldTest, TheBalloonDriftsAboutItsTargetAtItsHeight) {
  GameObject* target = object("Target", nullptr, {20, 0, 3});
  GameObject* balloon = object("Balloon", nullptr, {0, 6, 0});
  balloon->addComponent<Drone>()->mTarget = target;
  float lowestDistance = 1e9f;
  for (int i = 0; i < 900; ++i) {
    frames(1);
    const glm::vec3 offset = balloon->position() - target->position();
    lowestDistance = std::min(lowestDistance, std::abs(offset.x) + std::abs(offset.z));
    if (i > 300) {  // arrived near the target by now
      // The limit applies to each axis separately, so the balloon stays in a square of 5 units
      // either way around the target, not in a circle.
      EXPECT_LE(std::abs(offset.x), 5.0f);
      EXPECT_LE(std::abs(offset.z), 5.0f);
      EXPECT_NEAR(balloon->position().y, 6.0f, 1e-3f);
    }
  }
  // The balloon must stand still while the game is loading, even though frames go on.
  Game::Loading = true;
  const glm::vec3 held = balloon->position();
  frames(30);
  EXPECT_EQ(balloon->position(), held);
}
// The balloon's path comes from the game's clock: the same clock flies the same path, another clock another.
TEST_F(EffectGoldTest, TheBalloonsPathFollowsTheGameClock) {
  auto flight = [&](int64_t clock) {
    // The clock is set before the Drone is created, so the whole flight runs under it. Start and
    // target are the same each time, which leaves the clock as the only difference between
    // flights.
    LocalClock::set(clock);
    GameObject* target = object("Target", nullptr, {0, 0, 0});
    GameObject* balloon = object("Balloon", nullptr, {0, 6, 0});
    balloon->addComponent<Drone>()->mTarget = target;
    std::vector<glm::vec3> path;
    for (int i = 0; i < 90; ++i) {
      frames(1);
      path.push_back(balloon->position());
    }
    // Removes both objects so that flights do not pile up in the scene.
    scene().destroy(balloon);
    scene().destroy(target);
    return path;
  };
  // The three flights run in the order written. The last clock is only seven later, and that must
  // be enough for another path.
  const std::vector<glm::vec3> first = flight(1'800'000'000), again = flight(1'800'000'000),
                               other = flight(1'800'000'007);
  // Returns to the system clock before the checks, so the fixed time does not carry over into
  // other tests.
  LocalClock::useSystemClock();
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}
}  // namespace
