#pragma once
#include <vector>

#include "engine/Component.h"

class ParticleSystem;

// Removes a one-shot effect once all of its particle systems have stopped.
class AutoDelete : public ComponentOf<AutoDelete> {
 public:
  static constexpr const char* kTypeName = "AutoDelete";

  AutoDelete() = default;
  AutoDelete(const AutoDelete& other) : ComponentOf<AutoDelete>(other) {}

  void start() override;
  void update() override;

  std::vector<ParticleSystem*> mParticleSystems;
};
