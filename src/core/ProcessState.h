#pragma once

// One reset of everything the game keeps for the whole process: the engine's state, the game's flags and
// delegates, every singleton (created afresh on its next use) and the template and sprite caches. The game
// calls it at start; the tests call it before every case, so no case sees what an earlier one left behind.
// A new singleton or static adds its line here.
namespace ProcessState {
void reset();
}  // namespace ProcessState
