/*
 * Collects the particle systems once at start and polls them each update; with none collected,
 * all_of is true and the object goes on its first update.
 */
#include "world/AutoDelete.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

void AutoDelete::start() { mParticleSystems = gameObject()->getComponentsInChildren<ParticleSystem>(true); }

void AutoDelete::update() {
  const bool allStopped =
      std::all_of(mParticleSystems.begin(), mParticleSystems.end(), [](const ParticleSystem* p) { return p->isStopped(); });
  if (allStopped) gameObject()->scene()->destroy(gameObject());
}
