#pragma once
#include <cstdint>

// Frame timing. The engine loop advances it once per frame; headless runs use a fixed frame time.
namespace Time {
// Seconds the last frame took (fixed in headless runs).
float deltaTime();
// Real seconds since start: a stalled frame counts in full here, while deltaTime is limited.
double realtimeSinceStartup();
std::int64_t frameCount();
// Frames per second the loop paces to; -1 means as fast as the display allows.
int targetFrameRate();
void setTargetFrameRate(int fps);
// 0: no vertical-blank wait, n: wait for every n-th vertical blank.
int vSyncCount();
void setVSyncCount(int count);

// Called by the engine loop.
void beginFrame(float deltaSeconds, double realSeconds);
inline void beginFrame(float deltaSeconds) { beginFrame(deltaSeconds, deltaSeconds); }
void reset();
}  // namespace Time
