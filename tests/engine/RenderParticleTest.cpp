/*
 * Checks how long particle systems play, how many particles they hold and which settings they
 * accept, and that reading particles late gives the same picture as reading them after every step.
 * Time moves only through simulate(), so the tests choose their own frame lengths. The
 * late-reading tests drive a system and its clone through the same steps and changes, and compare
 * the two at each reading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

namespace {
// Steps a system in frames of 1/30 s and answers the frames it played for.
int framesPlaying(ParticleSystem& system, int limit = 1000) {
  int frames = 0;
  // The limit ends the loop for a looping system, so an answer equal to the limit normally means
  // it was still playing.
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
  // With no duration to spread over, the whole count has to appear in the first step, as the size
  // check below expects.
  system->setDuration(0.0f);
  system->play();
  system->simulate(1.0f / 30.0f);
  EXPECT_EQ(static_cast<int>(system->particles().size()), system->count());
  EXPECT_TRUE(system->isPlaying());
  EXPECT_FALSE(system->isStopped());
  const int frames = framesPlaying(*system);
  // For Debris, 1.1 s at 30 steps a second is 33 frames, and the extra one absorbs rounding: at
  // most 34, not counting the step already taken above.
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
  // That makes 31 steps, one more than a second holds, so rounding in the summed step lengths
  // cannot hold back the last particle.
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
  // play() starts even a system with nothing to emit and the first step ends it, hence one frame
  // and not zero.
  EXPECT_EQ(framesPlaying(empty), 1);
}

TEST(RenderParticleTest, TemplateSettingsAndBadValues) {
  ParticleSystem system;
  system.configure(nlohmann::json{{"preset", "Splash"}, {"count", 7}, {"duration", 0}, {"color", {1, 0, 0}}, {"playOnAwake", false}});
  EXPECT_EQ(system.preset(), ParticlePreset::Splash);
  EXPECT_EQ(system.count(), 7);
  ParticleSystem fallback;
  // An unknown preset name and values of the wrong type are passed over, leaving Smoke and a count
  // of 10.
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

// Motion is caught up when particles are read. A system read after every step and a copy of it read only now
// and then must show the same particles at every reading, whatever changed in between.
struct CatchUpCase {
  const char* name;
  ParticlePreset preset;
  bool loop;
  // Steps to run before each reading of the copy, and what to change before that reading ("" for nothing).
  std::vector<std::pair<int, const char*>> readings;
};

void PrintTo(const CatchUpCase& c, std::ostream* os) { *os << c.name; }

class RenderParticleCatchUpTest : public ::testing::TestWithParam<CatchUpCase> {};

// Compares without tolerance, so catching up has to reach the very same floats as moving step by
// step. The size check is an ASSERT because the loop indexes both lists with one counter; it
// leaves only this helper, not the calling test.
void expectSameParticles(const ParticleSystem& everyStep, const ParticleSystem& now) {
  const std::vector<Particle>& a = everyStep.particles();
  const std::vector<Particle>& b = now.particles();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_EQ(a[i].angle, b[i].angle);
    EXPECT_EQ(a[i].size, b[i].size);
    EXPECT_EQ(a[i].color, b[i].color);
    EXPECT_EQ(a[i].age, b[i].age);
  }
  EXPECT_EQ(everyStep.isPlaying(), now.isPlaying());
}

TEST_P(RenderParticleCatchUpTest, ReadingLateShowsWhatMovingEveryStepShows) {
  ParticleSystem everyStep;
  everyStep.setPreset(GetParam().preset);
  everyStep.setDuration(0.4f);
  everyStep.setLoop(GetParam().loop);
  everyStep.play();
  // Cloned after play(), so both begin in the same playing state and must produce the same
  // particles from there on.
  const std::unique_ptr<Component> copy = everyStep.clone();
  auto& now = static_cast<ParticleSystem&>(*copy);
  // With uneven lengths the copy cannot catch up by assuming one fixed step. The frame counter
  // runs on across readings, so a reading can begin anywhere in this pattern.
  const float frames[] = {1.0f / 30.0f, 1.0f / 60.0f, 0.1f, 1.0f / 30.0f, 0.25f};
  int frame = 0;
  for (const auto& [steps, change] : GetParam().readings) {
    for (int i = 0; i < steps; ++i, ++frame) {
      const float seconds = frames[frame % 5];
      everyStep.simulate(seconds);
      // The result is dropped; the read itself is what brings this system up to date after each
      // step.
      everyStep.particles();
      now.simulate(seconds);
    }
    const std::string what = change;
    // The copy takes the change with its steps still unread. In ColourMidFlight ten steps are
    // pending when the colour changes, and the outcome must match the system that had already
    // moved.
    for (ParticleSystem* system : {&everyStep, &now}) {
      if (what == "colour") system->setColor({0.2f, 0.4f, 0.9f, 0.5f});
      if (what == "preset") system->setPreset(ParticlePreset::Debris);
      if (what == "settings") system->configure(nlohmann::json{{"preset", "Sparkle"}, {"color", {1, 0, 0}}});
      if (what == "stop") system->stop();
      if (what == "play") system->play();
    }
    SCOPED_TRACE(std::to_string(frame) + " frames, then " + what);
    expectSameParticles(everyStep, now);
  }
}

// A step count of 0 reads again with no step in between. StoppedAndPlayedAgain takes 6 steps and
// stops, takes 3 more while stopped, then plays again for 9.
INSTANTIATE_TEST_SUITE_P(
    Changes, RenderParticleCatchUpTest,
    ::testing::Values(
        CatchUpCase{"SmokeReadOnce", ParticlePreset::Smoke, false, {{40, ""}}},
        CatchUpCase{"SplashReadOnce", ParticlePreset::Splash, false, {{12, ""}}},
        CatchUpCase{"DebrisNowAndThen", ParticlePreset::Debris, false, {{3, ""}, {1, ""}, {9, ""}, {0, ""}}},
        CatchUpCase{"DustLoopingLong", ParticlePreset::Dust, true, {{2000, ""}, {7, ""}}},
        CatchUpCase{"SparkleLooping", ParticlePreset::Sparkle, true, {{17, ""}, {17, ""}, {17, ""}}},
        CatchUpCase{"ColourMidFlight", ParticlePreset::Smoke, false, {{10, "colour"}, {0, ""}, {10, ""}}},
        CatchUpCase{"PresetMidFlight", ParticlePreset::Smoke, true, {{8, "preset"}, {6, ""}}},
        CatchUpCase{"SettingsMidFlight", ParticlePreset::Dust, true, {{5, "settings"}, {5, ""}}},
        CatchUpCase{"StoppedAndPlayedAgain", ParticlePreset::Sparkle, false, {{6, "stop"}, {3, "play"}, {9, ""}}},
        CatchUpCase{"PlayedAgainWhileAlive", ParticlePreset::Smoke, false, {{10, "play"}, {20, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
