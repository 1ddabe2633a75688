#pragma once
#include <cstdint>

// Which GL context the drawing goes to. Every new context (a window made, or a phone's context lost and
// made again) has a new generation; whatever keeps GL objects compares it to know that its objects are gone.
namespace GraphicsContext {
std::uint64_t generation();
// Called by the backend once a new context is current.
void markNew();
}  // namespace GraphicsContext
