#pragma once

// Everything the engine keeps for the whole process, put back as a fresh process has it: the engine's scene
// (emptied) and hooks, time, input, the local clock, the script driver, the interface's pointer state, the
// screen size, the asset root, the preference store (closed, empty), the dump sections and fonts that failed
// to load. Render passes stay: they belong to the live renderer and interface, which replace theirs when
// made or installed again. The game calls it through its own reset at start; tests between cases.
namespace EngineState {
void reset();
// The frame loop's share alone: the engine's scene and hooks, time, input, the local clock and the script
// driver. Tests call it mid-case to start a fresh scene without closing the store.
void resetFrameLoop();
}  // namespace EngineState
