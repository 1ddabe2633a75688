/*
 * Builds six indices per quad, stepping four corners at a time: the second quad gives 4, 5, 6, 4,
 * 6, 7.
 */
#include "engine/QuadIndices.h"

std::vector<std::uint32_t> quadIndices(std::size_t quads) {
  std::vector<std::uint32_t> indices;
  indices.reserve(quads * 6);
  for (std::uint32_t first = 0; first < quads * 4; first += 4)
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + corner);
  return indices;
}
