#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

// Box faces that cannot be seen because another opaque box covers them: the sides between ground
// cells, the tops under turf, the faces between stacked blocks. The software rasteriser pays for every
// covered pixel it rejects, so hiding these faces saves most of the cost of a block world. A box the
// camera's near plane cuts covers nothing: the view looks into it from the cut, and sees the faces
// behind it (a low view along the ground sees the sides between ground cells).
namespace HiddenFaces {
struct Box {
  glm::mat4 model{1.0f};       // a unit box shape scaled and placed by this
  glm::vec3 halfExtent{0.5f};  // of the shape before the model matrix
  bool opaque = true;
  bool cut = false;  // the camera's near plane cuts it (or it lies before that plane): it covers nothing
  // Out: bit i set hides the shape's face with object-space normal i: +x, -x, +y, -y, +z, -z.
  std::uint32_t hiddenMask = 0;
};

// Fills every box's hiddenMask. Only boxes whose axes stay axis-aligned in the world take part; a face
// is hidden when one opaque box that is not cut spans its plane and covers its whole rectangle. Covers are
// looked for in the unit cells at the face, inside and outside, so a tall box finds the slab on its top. Keeps its working memory
// from call to call, as it runs every frame, and its last answer: boxes as they were last time get it again.
class Finder {
 public:
  void compute(std::vector<Box>& boxes);

 private:
  void find(std::vector<Box>& boxes);
  struct Placed {
    glm::vec3 low, high;
    int axisOf[3];    // world axis carrying each object axis
    float signOf[3];  // +1 when the object axis points along the world axis
    bool aligned;
  };
  // The run of opaque boxes centred in `cell` within mCells, as [first, last).
  std::pair<int, int> boxesIn(const glm::ivec3& cell) const;
  // The boxes of the last call, with their masks.
  std::vector<Box> mLast;

  std::vector<Placed> mPlaced;
  std::vector<std::pair<std::int64_t, int>> mCells;   // (cell key, box), sorted by key
  std::vector<std::pair<std::int64_t, int>> mTable;   // open addressing: cell key -> first entry in mCells
  std::uint64_t mTableMask = 0;
  int mTableBits = 0;
};

void compute(std::vector<Box>& boxes);
}  // namespace HiddenFaces
