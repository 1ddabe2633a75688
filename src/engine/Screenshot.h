#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Screenshot {
// The bound framebuffer's colour as RGBA8, rows top to bottom (as image files store them).
std::vector<std::uint8_t> readFramebuffer(int width, int height);
// False with a log line when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaTopDown);
}  // namespace Screenshot
