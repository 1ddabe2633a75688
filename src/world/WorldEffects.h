#pragma once
#include <glm/glm.hpp>
#include <string_view>

class GameObject;

// Registers the world-effect components ("BlockGoldUpScript", "BlockGoldTextScript", "Drone", "AutoDelete",
// "MaterialGlinting", "Glinting").
void registerWorldEffects();

// The one-shot effect a block or obstacle tag names ("BuildStone", "SmashHard", ...): the catalogue's template
// of that name at `position`, removed by an AutoDelete once its particles are done. Null when the catalogue
// has no such template.
GameObject* spawnTaggedEffect(std::string_view name, const glm::vec3& position);
