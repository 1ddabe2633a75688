#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

namespace {
// Steps a system in frames of 1/30 s and answers the frames it played for.
int framesPlaying(ParticleSystem& system, int limit = 1000) {
  int frames = 0;
  while (system.isPlaying() && frames < limit) {
    system.simulate(1.0f / 30.0f);
    ++frames;
  }
  return frames;
}

struct PresetCase {
  const char* preset;
  float longestLife;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.preset; }

class RenderParticlePresetTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(RenderParticlePresetTest, ABurstPlaysUntilItsLastParticleDies) {
  Scene scene;
  auto* system = scene.createObject("Effect")->addComponent<ParticleSystem>();
  system->setPreset(*particlePresetFromName(GetParam().preset));
  system->setDuration(0.0f);
  system->play();
  system->simulate(1.0f / 30.0f);
  EXPECT_EQ(static_cast<int>(system->particles().size()), system->count());
  EXPECT_TRUE(system->isPlaying());
  EXPECT_FALSE(system->isStopped());
  const int frames = framesPlaying(*system);
  EXPECT_LE(frames, static_cast<int>(GetParam().longestLife * 30.0f) + 1);
  EXPECT_GE(frames, 5);
  EXPECT_TRUE(system->isStopped());
  EXPECT_TRUE(system->particles().empty());
}

INSTANTIATE_TEST_SUITE_P(Presets, RenderParticlePresetTest,
                         ::testing::Values(PresetCase{"Smoke", 1.9f}, PresetCase{"Splash", 0.9f},
                                           PresetCase{"Debris", 1.1f}, PresetCase{"Dust", 0.9f},
                                           PresetCase{"Sparkle", 0.8f}),
                         [](const auto& info) { return std::string(info.param.preset); });

TEST(RenderParticleTest, TheCountIsSpreadOverTheDuration) {
  ParticleSystem system;
  system.setPreset(ParticlePreset::Smoke);  // lives longer than the duration
  system.setCount(20);
  system.setDuration(1.0f);
  system.play();
  for (int i = 0; i < 15; ++i) system.simulate(1.0f / 30.0f);
  EXPECT_NEAR(static_cast<int>(system.particles().size()), 10, 1);
  for (int i = 0; i < 16; ++i) system.simulate(1.0f / 30.0f);
  EXPECT_EQ(system.particles().size(), 20u);  // smoke outlives the second, so all are still there
}

TEST(RenderParticleTest, ALoopPlaysUntilStoppedAndNothingToEmitStopsAtOnce) {
  ParticleSystem looping;
  looping.setPreset(ParticlePreset::Dust);
  looping.setDuration(0.5f);
  looping.setLoop(true);
  looping.play();
  EXPECT_EQ(framesPlaying(looping, 300), 300);
  EXPECT_FALSE(looping.particles().empty());
  looping.stop();
  EXPECT_TRUE(looping.isStopped());
  EXPECT_TRUE(looping.particles().empty());

  ParticleSystem empty;
  empty.setCount(0);
  empty.play();
  EXPECT_EQ(framesPlaying(empty), 1);
}

TEST(RenderParticleTest, TemplateSettingsAndBadValues) {
  ParticleSystem system;
  system.configure(nlohmann::json{{"preset", "Splash"}, {"count", 7}, {"duration", 0}, {"color", {1, 0, 0}}, {"playOnAwake", false}});
  EXPECT_EQ(system.preset(), ParticlePreset::Splash);
  EXPECT_EQ(system.count(), 7);
  ParticleSystem fallback;
  fallback.configure(nlohmann::json{{"preset", "Fireworks"}, {"count", "many"}, {"color", "red"}});
  EXPECT_EQ(fallback.preset(), ParticlePreset::Smoke);
  EXPECT_EQ(fallback.count(), 10);

  Scene scene;
  GameObject* quiet = scene.createObject("Quiet");
  quiet->addComponent(system.clone());
  EXPECT_FALSE(quiet->getComponent<ParticleSystem>()->isPlaying());  // playOnAwake off
  GameObject* loud = scene.createObject("Loud");
  loud->addComponent(fallback.clone());
  EXPECT_TRUE(loud->getComponent<ParticleSystem>()->isPlaying());
}
}  // namespace
