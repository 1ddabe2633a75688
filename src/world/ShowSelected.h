#pragma once
#include <glm/glm.hpp>
#include <mutex>
#include <vector>

#include "engine/Handle.h"

class GameObject;

// Outlines an area of cells on the terrain for a few seconds: one "Selected" marker per cell, with the
// marker edges between two marked cells hidden, pulsing with a MaterialGlinting until it has run out.
class ShowSelected {
 public:
  static ShowSelected& getInstance();

  // `points` are (x, z) cells; answers the new outline object "SelectedBlocks".
  GameObject* createSelected(const std::vector<glm::vec2>& points);
  // A copy of the "Selected" template under `parent` at world (x, 0.2, y).
  GameObject* addSelectedItem(GameObject* parent, float x, float y);
  // Hides the edges of the marker at (row, col) that face another marker of the grid.
  void flushStatus(size_t row, size_t col, const std::vector<std::vector<GameObject*>>& map);
  // Removes the oldest outline whose glint has finished; at most one per call.
  void update();
  // World x and z of each child of `transform`, in child order.
  static std::vector<glm::vec2> transform2Points(const GameObject& transform);

  // Forgets the outlines (their objects belong to the scene); tests use it between cases.
  void reset() { mSelectedList.clear(); }

  std::vector<Handle<GameObject>> mSelectedList;

 private:
  ShowSelected() = default;
  static inline ShowSelected* mInstance = nullptr;
  static inline std::mutex mLocker;
};
