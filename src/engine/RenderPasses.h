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

// A pass that can hide everything drawn before it (a loading screen over the world). `covers` answers
// whether it does this frame; `drawCover` then draws only the covering part and what lies over it.
struct Cover {
  std::function<bool(int width, int height)> covers;
  Pass drawCover;
};
void setCover(int order, Cover cover);
// A window's first frame, wanted on screen soon: when a pass covers the whole surface, the passes below
// it are not run (the programs and textures they need are made on later frames), and the picture is the
// one runAll would give. Else as runAll.
void runFirst(int width, int height);
}  // namespace RenderPasses
