/*
 * Runs glint components frame by frame on small object trees and reads the emission keyword and
 * colour back from the materials. MaterialGlinting is checked on a group, where it lights the
 * leaves below it, and Glinting on a single object. Most group tests start from the tree that
 * outline() builds, and WorldFixture supplies the scene, the objects and the frames. A separate
 * parameterised suite checks how out-of-range settings are corrected and what is logged about
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "WorldFixtures.h"
#include "engine/MeshRenderer.h"
#include "world/Glinting.h"
#include "world/MaterialGlinting.h"

namespace {
class EffectGlintTest : public ::testing::Test, public WorldFixture {
 protected:
  // A group with two leaf blocks and a nested pair; the group's own renderer is not a leaf.
  GameObject* outline() {
    GameObject* root = object("Outline");
    root->addComponent<MeshRenderer>();
    object("A", root)->addComponent<MeshRenderer>();
    object("B", root)->addComponent<MeshRenderer>();
    // Nested has a renderer but also a child, so it is no leaf. Of the five renderers only those
    // of A, B and C may glint.
    GameObject* nested = object("Nested", root);
    nested->addComponent<MeshRenderer>();
    object("C", nested)->addComponent<MeshRenderer>();
    return root;
  }
  // The object must have a MeshRenderer, because the result of the lookup is used unchecked.
  static Material& materialOf(GameObject* object) { return object->getComponent<MeshRenderer>()->material(); }
  // Frames of 1/30 s until the glint reports finished.
  int framesUntilFinished(const MaterialGlinting& glint, int limit = 600) {
    // The limit of 600 frames, 20 s, ends the loop for a glint that never finishes, so the
    // caller's check fails instead of the test hanging.
    int n = 0;
    while (!glint.isFinish() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(EffectGlintTest, OutlinesPulseForTheirTimerAndOnlyLeavesGlint) {
  GameObject* root = outline();
  auto* glint = root->addComponent<MaterialGlinting>();
  // Three seconds is longer than the two-second pulse at rate 1, which keeps the end of the pulse
  // and the end of the timer apart.
  glint->setTimer(3.0f);
  glint->setRate(1.0f);
  // The checks below need one step first: it gathers the leaf materials and switches their keyword
  // on.
  frames(1);
  EXPECT_EQ(glint->mMaterialList.size(), 3u);
  EXPECT_TRUE(materialOf(root->find("A")).isKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(materialOf(root->find("Nested/C")).isKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(materialOf(root).isKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(materialOf(root->find("Nested")).isKeywordEnabled("_EMISSION"));

  // Brightness rises for one second to its top (0.5 of white) and falls back over the next.
  frames(29);
  EXPECT_NEAR(materialOf(root->find("B")).getColor("_EmissionColor").r, 0.5f, 0.03f);
  // Makes 1 + 29 + 33 = 63 frames, or 2.1 s, just past the end of the pulse.
  frames(33);
  EXPECT_TRUE(glint->mFinish);
  EXPECT_FALSE(glint->isFinish());  // the pulse is done, the three seconds are not
  const int more = framesUntilFinished(*glint);
  // The 63 frames already run plus the remaining ones should come to 3 s * 30 = 90.
  EXPECT_NEAR(62 + 1 + more, 90, 3);
  EXPECT_FALSE(materialOf(root->find("A")).isKeywordEnabled("_EMISSION"));
}

TEST_F(EffectGlintTest, ACopyTakesTheSettingsButNotTheRunningGlint) {
  GameObject* root = outline();
  const nlohmann::json settings = {{"color", {1.0, 0.5, 0.0}}, {"minBrightness", 0.2}, {"maxBrightness", 0.8},
                                   {"rate", 3}, {"_keyword", "_GLOW"}, {"_colorName", "_GlowColor"}};
  auto* outlineGlint = root->addComponent<MaterialGlinting>();
  outlineGlint->configure(settings);
  // The lamp glint sits on a child of the outline, so one instantiate call copies both kinds of
  // component.
  auto* lampGlint = root->find("A")->addComponent<Glinting>();
  lampGlint->configure(settings);
  // Gets both glints running, since a copy taken from idle ones could not show that the running
  // state is left behind.
  frames(2);
  ASSERT_NE(outlineGlint->_glinting, 0u);
  ASSERT_NE(lampGlint->_glinting, 0u);

  // No frame runs between the copy and the checks, so the copies are seen exactly as instantiate
  // made them.
  const GameObject* copy = scene().instantiate(*root, nullptr);
  const auto* outlineCopy = copy->getComponent<MaterialGlinting>();
  const auto* lampCopy = copy->find("A")->getComponent<Glinting>();
  const std::vector<const GlintComponent*> copies = {outlineCopy, lampCopy};
  for (const GlintComponent* glint : copies) {
    // The settings give three colour components; alpha is filled in as 1.
    EXPECT_EQ(glint->color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(glint->minBrightness, 0.2f);
    EXPECT_FLOAT_EQ(glint->maxBrightness, 0.8f);
    EXPECT_FLOAT_EQ(glint->rate, 3.0f);
    EXPECT_EQ(glint->_keyword, "_GLOW");
    EXPECT_EQ(glint->_colorName, "_GlowColor");
  }
  EXPECT_TRUE(outlineCopy->mMaterialList.empty());
  EXPECT_EQ(outlineCopy->_glinting, 0u);
  EXPECT_EQ(lampCopy->_glinting, 0u);
  // A renderer pointer carried over from the original would make the copy light the wrong object.
  EXPECT_EQ(lampCopy->_renderer, nullptr);
}

TEST_F(EffectGlintTest, WithTheDefaultsAGlintIsOneQuickPulse) {
  GameObject* root = outline();
  auto* glint = root->addComponent<MaterialGlinting>();
  // One second is 30 frames; the tolerance of 2 leaves room for the steps that start and end the
  // pulse.
  EXPECT_NEAR(framesUntilFinished(*glint), 31, 2);  // 0.5 s up, 0.5 s down
}

TEST_F(EffectGlintTest, AGlintingLampPulsesUntilStopped) {
  GameObject* lamp = object("Lamp");
  lamp->addComponent<MeshRenderer>();
  auto* glint = lamp->addComponent<Glinting>();
  glint->configure(nlohmann::json{{"color", {1.0, 0.5, 0.0}}, {"minBrightness", 0.2}, {"maxBrightness", 0.8}, {"rate", 2}});
  // Both start outside the range 0.2 to 0.8, so the first sample replaces them. The 300 frames
  // cover 10 s and thus several pulses.
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    const glm::vec4 c = materialOf(lamp).getColor("_EmissionColor");
    lowest = std::min(lowest, c.r);
    highest = std::max(highest, c.r);
    // The set colour (1, 0.5, 0) has half as much green as red, and this ratio must hold at every
    // brightness.
    EXPECT_NEAR(c.g, c.r * 0.5f, 1e-3f);  // hue and saturation of the set colour
  }
  EXPECT_TRUE(glint->isGlinting());
  EXPECT_NEAR(lowest, 0.2f, 0.05f);
  EXPECT_NEAR(highest, 0.8f, 0.05f);
  glint->StopGlinting();
  EXPECT_FALSE(glint->isGlinting());
  // No frame has run since StopGlinting, so the keyword must go off within that call.
  EXPECT_FALSE(materialOf(lamp).isKeywordEnabled("_EMISSION"));
}

// The settings go into configure; min, max and rate are the values expected afterwards. An empty
// logged text means that nothing at all may be printed.
struct SettingsCase {
  nlohmann::json settings;
  float min, max, rate;
  const char* logged;
};
// GoogleTest finds this through the type's namespace and prints the settings as JSON for a case,
// instead of the raw bytes of the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.settings.dump(); }

class EffectGlintSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(EffectGlintSettingsTest, BadSettingsAreResetWithTheirMessage) {
  ::testing::internal::CaptureStdout();
  // The component belongs to no object here, as configure alone is under test.
  Glinting glint;
  glint.configure(GetParam().settings);
  const std::string captured = ::testing::internal::GetCapturedStdout();
  EXPECT_FLOAT_EQ(glint.minBrightness, GetParam().min);
  EXPECT_FLOAT_EQ(glint.maxBrightness, GetParam().max);
  EXPECT_FLOAT_EQ(glint.rate, GetParam().rate);
  // The span must come from the corrected values: 0.6 and 0.4 are reset to 0 and 1, which gives 1
  // and not -0.2.
  EXPECT_FLOAT_EQ(glint.mPulse.deltaBrightness, GetParam().max - GetParam().min);
  if (*GetParam().logged)
    EXPECT_NE(captured.find(GetParam().logged), std::string::npos) << captured;
  else
    EXPECT_EQ(captured, "");
}

// A bad value is replaced alone while the others keep their defaults, except that a minimum above
// the maximum resets both. The last case sits on the upper limit for the rate, 30, and must pass
// without a message.
INSTANTIATE_TEST_SUITE_P(
    Settings, EffectGlintSettingsTest,
    ::testing::Values(SettingsCase{{{"rate", 0.1}}, 0.0f, 0.5f, 1.0f, "闪烁频率超出取值范围[0.2, 30.0]，已重置为1.0。"},
                      SettingsCase{{{"minBrightness", 0.6}, {"maxBrightness", 0.4}}, 0.0f, 1.0f, 1.0f,
                                   "最低亮度[MinBrightness]必须低于最高亮度[MaxBrightness]，已分别重置为0/1！"},
                      SettingsCase{{{"minBrightness", -1}}, 0.0f, 0.5f, 1.0f, "最低亮度超出取值范围[0, 1]，已重置为0。"},
                      SettingsCase{{{"maxBrightness", 2}}, 0.0f, 1.0f, 1.0f, "最高亮度超出取值范围[0, 1]，已重置为1。"},
                      SettingsCase{{{"minBrightness", 0.1}, {"maxBrightness", 0.9}, {"rate", 30}}, 0.1f, 0.9f, 30.0f, ""}));

// The glint keeps the materials it gathered until its subtree changes: at its next step after every kind of
// change it must hold what gathering afresh finds, in the same order. (A destroy takes effect at the end of
// its frame, after that frame's step.)
TEST_F(EffectGlintTest, TheGatheredMaterialsFollowEveryChangeBelow) {
  GameObject* root = outline();
  GameObject* elsewhere = object("Elsewhere");
  auto* glint = root->addComponent<MaterialGlinting>();
  // Far longer than the 22 frames of the eleven steps, so the glint is still running at the last
  // check.
  glint->setTimer(100.0f);
  struct Change {
    const char* what;
    std::function<void()> change;
  };
  // The order matters, as later steps use what earlier ones left: D and E are created before they
  // are reordered or copied, and Nested must be moved out before it can be found under Elsewhere.
  const Change changes[] = {
      {"nothing", [] {}},
      {"a new leaf", [&] { object("D", root)->addComponent<MeshRenderer>(); }},
      {"a leaf without a renderer gets one", [&] { object("E", root)->addComponent<MeshRenderer>(); }},
      {"a leaf gets a child", [&] { object("A1", root->find("A"))->addComponent<MeshRenderer>(); }},
      {"a leaf destroyed", [&] { scene().destroy(root->find("B")); }},
      {"a renderer destroyed", [&] { scene().destroy(root->find("Nested/C")->getComponent<MeshRenderer>()); }},
      {"a subtree moved out", [&] { root->find("Nested")->setParent(elsewhere); }},
      {"a subtree moved in", [&] { elsewhere->find("Nested")->setParent(root->find("A")); }},
      {"siblings reordered", [&] { root->find("D")->setSiblingIndex(0); }},
      {"a copy of a leaf added", [&] { scene().instantiate(*root->find("E"), root->find("A")); }},
      {"a change outside", [&] { object("F", elsewhere)->addComponent<MeshRenderer>(); }},
  };
  for (const Change& step : changes) {
    SCOPED_TRACE(step.what);
    step.change();
    // A destroyed object is still there for the first frame's step, so only the second step can
    // gather without it.
    frames(2);
    // A separate component that gathers directly from the root gives the expected list, with
    // nothing kept from earlier steps.
    MaterialGlinting fresh;
    fresh.getChild(*root);
    EXPECT_EQ(glint->mMaterialList, fresh.mMaterialList);
  }
  EXPECT_FALSE(glint->isFinish());
}
}  // namespace
