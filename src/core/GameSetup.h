#pragma once

// Puts the game into the engine: component types, script commands, dump sections, the main scene.
namespace GameSetup {
void registerComponents();
// Loads the main scene; false (with a log line) when it cannot be built.
bool loadMainScene();
}  // namespace GameSetup
