#pragma once
#include <string>
#include <vector>

class Engine;

// Unpaced frame timing in the running game (trackfall --bench). A frame is timed from the start of one
// engine step to the start of the next: events, the scene's frame, drawing and presenting, with nothing
// waiting in between. The script command "bench LABEL N" times the next N frames and prints
//   bench LABEL frames N median_ms M p99_ms P max_ms X empty_ms E ratio R world_draws W ui_draws U
// against the empty-scene frames timed at start-up (measureEmptyFrames); draw calls are the most of any
// frame, world (every camera, shadows included) and interface apart.
namespace FrameBench {
struct Summary {
  double median = 0.0, p99 = 0.0, most = 0.0;
};
// Nearest-rank percentiles of the frame times (milliseconds); zeros for none.
Summary summarise(std::vector<double> milliseconds);

// Steps the engine `frames` times with nothing in its scene and keeps the median as the empty frame. Call
// it before the scene and the script are attached.
void measureEmptyFrames(Engine& engine, int frames);
// The timing hook and the "bench" command.
void install();
void reset();
}  // namespace FrameBench
