#pragma once
#include <functional>

// Drawing steps of one frame, run in increasing order by the window backend after the scene's frame:
// the world's cameras first, then overlays such as the interface canvas.
namespace RenderPasses {
constexpr int kWorld = 0;
constexpr int kInterface = 100;
// World objects marked overlay (gold pop-ups), drawn over the interface they fly into.
constexpr int kWorldOverlay = 150;
constexpr int kDebug = 200;
using Pass = std::function<void(int width, int height)>;
// One pass per order: adding again replaces it, so installing a module twice draws it once.
void add(int order, Pass pass);
// Runs every pass in order for a drawing surface of the given pixel size.
void runAll(int width, int height);
void clear();
}  // namespace RenderPasses
