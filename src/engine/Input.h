#pragma once
#include <glm/glm.hpp>
#include <string_view>

// The primary pointer (mouse button 1 or the first finger). The window backend or a script feeds raw
// state; the engine latches it once per frame so every component sees the same edges.
namespace Input {
bool getMouseButtonDown(int button = 0);  // pressed this frame
bool getMouseButton(int button = 0);      // held
bool getMouseButtonUp(int button = 0);    // released this frame
// Screen pixels, origin bottom-left as engines use.
glm::vec2 mousePosition();
// "Mouse X" / "Mouse Y": pointer movement this frame, in units of 1/20 of a screen-height pixel-ish step.
float getAxis(std::string_view name);

// Raw feed.
void setPointer(bool down, const glm::vec2& position);
void movePointer(const glm::vec2& position);
// Latches this frame's edges from the raw feed; called by the engine before the components run.
void beginFrame();
void reset();
}  // namespace Input
