#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Shader.h"

// Edge smoothing that touches only the pixels on edges: the borders of the drawn box faces go over a copy
// of the finished world as one-pixel lines, depth-tested against it, and each line pixel takes, with one
// filtered read of the copy, the share of the colour beyond the edge that the edge's true position gives it.
// A software rasteriser pays for every pixel of a pass; this pass has few.
class EdgeLinePass {
 public:
  EdgeLinePass() = default;
  ~EdgeLinePass();
  EdgeLinePass(const EdgeLinePass&) = delete;
  EdgeLinePass& operator=(const EdgeLinePass&) = delete;

  // Draws into the bound framebuffer, `size` pixels, whose colour and depth hold the world seen through
  // `viewProj`. `faceArray` is the vertex array of the box-face stream (four corners a face) in which the
  // batches' faces start at `firsts`. Returns the edges drawn.
  int draw(const glm::mat4& viewProj, glm::ivec2 size, unsigned faceArray, const std::vector<MeshBatch>& batches,
           const std::vector<size_t>& firsts);
  // The context its objects lived in is gone: forget them without deleting anything.
  void abandon();

 private:
  bool prepare(glm::ivec2 size);

  unsigned mCopy = 0, mIndexBuffer = 0;
  glm::ivec2 mCopySize{0};
  size_t mIndexCapacity = 0;  // bytes
  std::vector<std::uint32_t> mIndices;
  Shader mShader;
  bool mBroken = false;
};
