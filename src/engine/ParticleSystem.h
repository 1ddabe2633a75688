#pragma once
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/RenderRegistry.h"

enum class ParticlePreset { Smoke, Splash, Debris, Dust, Sparkle };
std::optional<ParticlePreset> particlePresetFromName(std::string_view name);

// How a particle is drawn: soft round puffs and droplets and twinkling stars as camera-facing quads,
// debris as small tumbling cubes.
enum class ParticleLook { Puff, Droplet, Star, Cube };

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec3 spinAxis{0.0f, 1.0f, 0.0f};
  float age = 0.0f;
  float life = 1.0f;
  float angle = 0.0f;  // degrees about spinAxis (cubes) or the view axis (quads)
  float spin = 0.0f;   // degrees per second
  float size = 0.1f;   // current edge or quad size in world units
  glm::vec4 color{1.0f};  // current colour, alpha included
  float shade = 1.0f;     // brightness variation of this particle
  std::uint64_t movedTo = 0;  // the system's steps whose motion this particle has had
};

// A one-shot (or looping) burst of world-space particles, simulated in game time. Settings:
// {"preset": "Smoke"|"Splash"|"Debris"|"Dust"|"Sparkle", "color": [r,g,b(,a)], "count": n,
//  "duration": seconds over which the count is emitted (0: all at once), "playOnAwake": true, "loop": false}.
// A looping system emits its count every duration until stopped.
// Each step emits and ages particles and drops the dead ones at once; their motion (position, spin, size,
// colour) waits until they are read, since only drawing reads it and a headless game never draws. Reading
// catches up step by step with the same arithmetic, so what is read is what moving every step would give.
class ParticleSystem : public ComponentOf<ParticleSystem> {
 public:
  static constexpr const char* kTypeName = "ParticleSystem";

  ParticleSystem();
  void configure(const nlohmann::json& settings) override;
  void awake() override;
  void update() override;
  void onEnable() override { RenderRegistry<ParticleSystem>::add(*this); }
  void onDisable() override { RenderRegistry<ParticleSystem>::remove(*this); }
  ~ParticleSystem() override { RenderRegistry<ParticleSystem>::remove(*this); }

  void play();
  // Ends emission and removes the live particles.
  void stop();
  // Emitting, or particles still alive.
  bool isPlaying() const { return mPlaying; }
  bool isStopped() const { return !mPlaying; }

  ParticlePreset preset() const { return mPreset; }
  void setPreset(ParticlePreset preset);
  ParticleLook look() const;
  // The live particles, moved up to the last step.
  const std::vector<Particle>& particles() const;
  int count() const { return mCount; }
  void setCount(int count) { mCount = count; }
  float duration() const { return mDuration; }
  void setDuration(float seconds) { mDuration = seconds; }
  void setLoop(bool loop) { mLoop = loop; }
  void setColor(const glm::vec4& color);

  // Advances the simulation; update() calls it with the frame time.
  void simulate(float seconds);

 private:
  template <class T>
  friend class RenderRegistry;
  void emit(const glm::vec3& origin);
  float uniform(float low, float high);
  // Gives every particle the motion of the steps it has not had yet, with the preset and colour they ran
  // under: whatever changes those catches up first.
  void catchUp() const;

  ParticlePreset mPreset = ParticlePreset::Smoke;
  glm::vec4 mColor{1.0f};
  int mCount = 0;
  float mDuration = 0.0f;
  bool mPlayOnAwake = true;
  bool mLoop = false;

  bool mPlaying = false;
  float mTime = 0.0f;
  int mEmitted = 0;
  mutable std::vector<Particle> mParticles;
  std::uint64_t mSteps = 0;
  // The seconds of the steps from mFirstPending on, kept while a live particle has not had their motion.
  mutable std::deque<float> mPendingSeconds;
  mutable std::uint64_t mFirstPending = 0;
  std::minstd_rand mRandom;
  RenderRegistrySlot mRegistrySlot;
};
