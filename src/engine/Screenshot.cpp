/*
 * Copies the bound framebuffer into memory and writes such pixels as a PNG, both functions using
 * the same layout of width * 4 bytes per row without padding.
 */
#include "engine/Screenshot.h"

#include <cstring>

#include "engine/Gl.h"
#include "engine/Log.h"

#include <stb_image_write.h>

namespace Screenshot {
std::vector<std::uint8_t> readFramebuffer(int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(row * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom.
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // With height 3, output row 0 comes from row 2, row 1 stays and row 2 comes from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;  // the window has no transparency
  return topDown;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaTopDown) {
  // The size check keeps the PNG writer, which gets only a pointer, from reading past the vector.
  if (width <= 0 || height <= 0 || rgbaTopDown.size() < static_cast<size_t>(width) * height * 4) {
    Log::write("Screenshot: nothing to write to ", path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgbaTopDown.data(), width * 4)) {
    Log::write("Screenshot: cannot write ", path);
    return false;
  }
  return true;
}
}  // namespace Screenshot
