#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Triangle indices for `quads` consecutive quads of four corners each, the corners going round the quad:
// triangles (0, 1, 2) and (0, 2, 3) of every quad.
std::vector<std::uint32_t> quadIndices(std::size_t quads);
