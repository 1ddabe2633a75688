/*
 * Simulates bursts of particles and puts off their motion until somebody reads them. simulate()
 * emits, ages and drops particles and queues the step's length in mPendingSeconds; catchUp() later
 * replays the queued steps through velocity, position and angle, then derives size and colour.
 * particles(), setPreset() and setColor() call it first, so steps already taken run under the
 * preset and colour they were taken with. The queue holds the steps from mFirstPending up to
 * mSteps, and a particle's movedTo tells which of them it still lacks.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RenderSettings.h"
#include "engine/Time.h"

namespace {
// The rows of kPresets must keep the order of ParticlePreset: specOf() indexes the table by the
// enum value and particlePresetFromName() casts an index back to it.
struct PresetSpec {
  const char* name;
  ParticleLook look;
  int count;
  float duration;
  glm::vec4 color;
  float lifeMin, lifeMax;
  float speedMin, speedMax;
  float upward;  // 0: flung sideways, 1: straight up
  float gravity;  // negative rises
  float drag;     // share of speed lost per second
  float sizeStart, sizeEnd;
  float spawnRadius;
  float spinMax;  // degrees per second
};

// clang-format off
constexpr std::array<PresetSpec, 5> kPresets = {{
  {"Smoke",   ParticleLook::Puff,    10, 0.4f, {0.92f, 0.92f, 0.94f, 0.75f}, 1.1f, 1.9f, 0.3f, 0.8f, 0.85f, -0.7f, 1.2f, 0.35f, 1.3f, 0.25f, 40.0f},
  {"Splash",  ParticleLook::Droplet, 26, 0.0f, {0.62f, 0.85f, 1.00f, 0.95f}, 0.5f, 0.9f, 2.5f, 4.8f, 0.80f,  9.8f, 0.2f, 0.17f, 0.07f, 0.35f,  0.0f},
  {"Debris",  ParticleLook::Cube,    12, 0.0f, {0.55f, 0.47f, 0.38f, 1.00f}, 0.7f, 1.1f, 2.2f, 4.2f, 0.65f, 13.0f, 0.4f, 0.20f, 0.06f, 0.30f, 540.0f},
  {"Dust",    ParticleLook::Puff,    14, 0.0f, {0.90f, 0.85f, 0.74f, 0.70f}, 0.5f, 0.9f, 1.6f, 2.6f, 0.12f,  0.0f, 3.2f, 0.28f, 0.85f, 0.45f, 60.0f},
  {"Sparkle", ParticleLook::Star,    12, 0.3f, {1.00f, 0.93f, 0.45f, 1.00f}, 0.4f, 0.8f, 0.6f, 1.6f, 0.70f, -0.5f, 1.5f, 0.26f, 0.02f, 0.45f, 180.0f},
}};
// clang-format on

const PresetSpec& specOf(ParticlePreset preset) { return kPresets[static_cast<int>(preset)]; }

std::uint32_t nextSeed() {
  static std::uint32_t counter = 0x9e3779b9u;
  counter = counter * 1664525u + 1013904223u;
  return counter | 1u;
}
}  // namespace

std::optional<ParticlePreset> particlePresetFromName(std::string_view name) {
  for (size_t i = 0; i < kPresets.size(); ++i)
    if (name == kPresets[i].name) return static_cast<ParticlePreset>(i);
  return std::nullopt;
}

ParticleSystem::ParticleSystem() : mRandom(nextSeed()) { setPreset(ParticlePreset::Smoke); }

// Replaces colour, count and duration with the preset's own, so custom values have to be set
// afterwards; configure() keeps to that order. Live particles follow the new preset from their
// next step.
void ParticleSystem::setPreset(ParticlePreset preset) {
  catchUp();
  mPreset = preset;
  const PresetSpec& spec = specOf(preset);
  mColor = spec.color;
  mCount = spec.count;
  mDuration = spec.duration;
}

ParticleLook ParticleSystem::look() const { return specOf(mPreset).look; }

const std::vector<Particle>& ParticleSystem::particles() const {
  catchUp();
  return mParticles;
}

void ParticleSystem::setColor(const glm::vec4& color) {
  catchUp();
  mColor = color;
}

void ParticleSystem::configure(const nlohmann::json& settings) {
  const std::string presetName = RenderSettings::text(settings, "preset", specOf(mPreset).name, kTypeName);
  if (auto preset = particlePresetFromName(presetName))
    setPreset(*preset);
  else
    Log::write("ParticleSystem: unknown preset \"", presetName, "\", keeping ", specOf(mPreset).name);
  setColor(RenderSettings::color(settings, "color", mColor, kTypeName));
  mCount = std::clamp(static_cast<int>(RenderSettings::number(settings, "count", static_cast<float>(mCount), kTypeName)),
                      0, 1000);
  mDuration = std::max(0.0f, RenderSettings::number(settings, "duration", mDuration, kTypeName));
  if (const auto flag = settings.find("playOnAwake"); flag != settings.end() && flag->is_boolean())
    mPlayOnAwake = flag->get<bool>();
  if (const auto flag = settings.find("loop"); flag != settings.end() && flag->is_boolean()) mLoop = flag->get<bool>();
}

void ParticleSystem::awake() {
  mRandom.seed(nextSeed());
  if (mPlayOnAwake) play();
}

// Restarts the emission clock but leaves live particles in place, so playing again during a burst
// lays a second one over it.
void ParticleSystem::play() {
  mPlaying = true;
  mTime = 0.0f;
  mEmitted = 0;
}

void ParticleSystem::stop() {
  mPlaying = false;
  mParticles.clear();
  mPendingSeconds.clear();
  // The queue is empty now, so its first step must be the next one to come; mSteps itself runs on
  // across stop() and play().
  mFirstPending = mSteps;
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

float ParticleSystem::uniform(float low, float high) {
  return low + (high - low) * std::uniform_real_distribution<float>(0.0f, 1.0f)(mRandom);
}

void ParticleSystem::emit(const glm::vec3& origin) {
  const PresetSpec& spec = specOf(mPreset);
  Particle p;
  const float around = uniform(0.0f, glm::two_pi<float>());
  // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the radius,
  // so a quarter of them land in the inner quarter of the area. Without it they would crowd the
  // centre.
  const float reach = std::sqrt(uniform(0.0f, 1.0f)) * spec.spawnRadius;
  const glm::vec3 sideways(std::cos(around), 0.0f, std::sin(around));
  p.position = origin + sideways * reach;
  const float lift = std::clamp(spec.upward + uniform(-0.2f, 0.2f), 0.0f, 1.0f);
  // The extra 0.05 tilts even a fully sideways particle (lift 0) slightly above the horizontal.
  const glm::vec3 direction = glm::normalize(sideways * (1.0f - lift) + glm::vec3(0.0f, lift + 0.05f, 0.0f));
  p.velocity = direction * uniform(spec.speedMin, spec.speedMax);
  p.life = uniform(spec.lifeMin, spec.lifeMax);
  p.spin = uniform(-spec.spinMax, spec.spinMax);
  p.angle = uniform(0.0f, 360.0f);
  // The upward part is at least 0.2, so the vector cannot have zero length when it is normalized.
  p.spinAxis = glm::normalize(glm::vec3(uniform(-1, 1), uniform(0.2f, 1), uniform(-1, 1)));
  p.shade = uniform(0.85f, 1.1f);
  p.size = spec.sizeStart;
  p.color = mColor;
  // The particle joins before simulate() counts the current step, so that step is the first whose
  // motion it gets.
  p.movedTo = mSteps;
  mParticles.push_back(p);
}

void ParticleSystem::simulate(float seconds) {
  if (!mPlaying) return;
  const glm::vec3 origin = gameObject() ? gameObject()->position() : glm::vec3(0.0f);
  mTime += seconds;
  // Emission: the count spread over the duration (all at once without one), repeated while looping.
  int due = mCount;
  if (mDuration > 0.0f && mCount > 0) {
    // The added one lets the first particle out on the first step. Smoke (10 over 0.4 s) after 0.1
    // s: 0.1 / 0.4 * 10 = 2.5, cut to 2, plus 1 makes 3 due.
    due = static_cast<int>(mTime / mDuration * static_cast<float>(mCount)) + 1;
    if (!mLoop) due = std::min(due, mCount);
  }
  while (mEmitted < due) {
    emit(origin);
    ++mEmitted;
  }
  // Clock and tally go back by one cycle together, so the pace carries on: looping Smoke at 0.5 s
  // has emitted 13 and goes on from 0.1 s with 3, just what is due there.
  if (mLoop && mDuration > 0.0f && mTime >= mDuration) {  // keep the cycle clock small
    mTime -= mDuration;
    mEmitted -= mCount;
  }

  mPendingSeconds.push_back(seconds);
  ++mSteps;
  // Age is not put off like motion, so the dead can be dropped without working out where they
  // went.
  for (Particle& p : mParticles) p.age += seconds;
  std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.life; });
  // Particles join in step order and catching up brings them all level, so the first is the furthest behind.
  const std::uint64_t needed = mParticles.empty() ? mSteps : mParticles.front().movedTo;
  // Forgets steps that no live particle needs. With the first particle at step 5, the queue
  // starting at 3 and mSteps at 8, steps 3 and 4 go and 5 to 7 stay.
  while (mFirstPending < needed) {
    mPendingSeconds.pop_front();
    ++mFirstPending;
  }
  const bool emitting = mLoop || mEmitted < mCount;
  if (!emitting && mParticles.empty()) mPlaying = false;
}

void ParticleSystem::catchUp() const {
  // The first particle is the furthest behind.
  if (mParticles.empty() || mParticles.front().movedTo == mSteps) return;
  const PresetSpec& spec = specOf(mPreset);
  for (Particle& p : mParticles) {
    if (p.movedTo == mSteps) continue;  // the ones that joined since the last read
    for (std::uint64_t step = p.movedTo; step < mSteps; ++step) {
      const float seconds = mPendingSeconds[static_cast<size_t>(step - mFirstPending)];
      // Held at zero because a long step would otherwise turn the particle round: Dust with drag
      // 3.2 over 0.5 s would get 1 - 1.6 = -0.6.
      const float damping = std::max(0.0f, 1.0f - spec.drag * seconds);
      p.velocity.y -= spec.gravity * seconds;
      p.velocity *= damping;
      p.position += p.velocity * seconds;
      p.angle += p.spin * seconds;
    }
    p.movedTo = mSteps;
    // Size and colour follow from the age alone.
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    p.size = spec.sizeStart + (spec.sizeEnd - spec.sizeStart) * t;
    // Cubes shrink away at the end of their life (they stay opaque); the rest fade.
    if (spec.look == ParticleLook::Cube) {
      // Full size until three quarters of the life, then down to nothing: at t = 0.9 the factor is
      // 0.4.
      p.size *= std::min(1.0f, (1.0f - t) * 4.0f);
      p.color = glm::vec4(glm::vec3(mColor) * p.shade, 1.0f);
    } else {
      // Opacity rises over the first 0.08 s and then falls with the square of t, so at half the
      // life three quarters of it is left.
      const float fadeIn = std::min(1.0f, p.age / 0.08f);
      p.color = glm::vec4(glm::vec3(mColor) * p.shade, mColor.a * fadeIn * (1.0f - t * t));
    }
    if (spec.look == ParticleLook::Star) p.size *= 0.65f + 0.35f * std::sin(p.age * 28.0f + p.angle);
  }
  mPendingSeconds.clear();
  mFirstPending = mSteps;
}
