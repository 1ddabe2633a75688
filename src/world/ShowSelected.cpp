/*
 * Builds a marker outline for an area of cells and keeps it listed until its glint is over.
 * createSelected places the markers, sorts them into a grid, hides the edges between neighbours
 * and attaches the glint; update later finds a finished outline, drops it from the list and
 * destroys it. One shared instance holds the list.
 */
#include "world/ShowSelected.h"

#include <array>

#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "world/MaterialGlinting.h"

namespace {
// Ties a marker's edge child to the grid step that leads to the cell this edge faces.
struct Neighbour {
  const char* edge;
  int rowStep, colStep;
};
// Row 0 of the grid holds the largest z, column 0 the smallest x.
constexpr std::array<Neighbour, 4> kNeighbours = {{{"Top", -1, 0}, {"Bottom", 1, 0}, {"Left", 0, -1}, {"Right", 0, 1}}};
}  // namespace

ShowSelected& ShowSelected::getInstance() {
  // Held on each call, so that two threads asking at the same time cannot both create the
  // instance.
  std::lock_guard<std::mutex> lock(mLocker);
  if (!mInstance) mInstance = new ShowSelected();
  return *mInstance;
}

GameObject* ShowSelected::createSelected(const std::vector<glm::vec2>& points) {
  Scene& scene = Scene::current();
  GameObject* outline = scene.createObject("SelectedBlocks");
  std::vector<GameObject*> markers;
  for (const glm::vec2& point : points) markers.push_back(addSelectedItem(outline, point.x, point.y));
  const auto grid = Util::sortTransforms(markers);
  // Cells (0, 0) and (1, 0) form one row of two: the left marker loses "Right", the right one
  // loses "Left", and the outer edges stay. Grid places without a marker are skipped.
  for (size_t row = 0; row < grid.size(); ++row)
    for (size_t col = 0; col < grid[row].size(); ++col)
      if (grid[row][col]) flushStatus(row, col, grid);
  auto* glint = outline->addComponent<MaterialGlinting>();
  glint->setTimer(3.0f);
  glint->setRate(1.0f);
  mSelectedList.push_back(outline);
  return outline;
}

GameObject* ShowSelected::addSelectedItem(GameObject* parent, float x, float y) {
  Scene& scene = Scene::current();
  GameObject* marker = nullptr;
  if (Template prefab = ResourcesTools::getPrefab("Selected"))
    marker = scene.instantiate(*prefab, parent);
  else
    marker = scene.createObject("Selected", parent);
  marker->setPosition(glm::vec3(x, 0.2f, y));
  return marker;
}

void ShowSelected::flushStatus(size_t row, size_t col, const std::vector<std::vector<GameObject*>>& map) {
  GameObject* marker = map[row][col];
  for (const Neighbour& n : kNeighbours) {
    // Signed on purpose: row 0 with a step of -1 must give -1 for the range check, where size_t
    // would wrap to a huge number.
    const long r = static_cast<long>(row) + n.rowStep, c = static_cast<long>(col) + n.colStep;
    if (r < 0 || c < 0 || r >= static_cast<long>(map.size()) || c >= static_cast<long>(map[r].size())) continue;
    if (!map[r][c]) continue;
    if (GameObject* edge = marker->find(n.edge)) edge->setActive(false);
  }
}

void ShowSelected::update() {
  for (auto it = mSelectedList.begin(); it != mSelectedList.end(); ++it) {
    GameObject* outline = *it;
    const MaterialGlinting* glint = outline->getComponent<MaterialGlinting>();
    // An outline without a glint has nothing to wait for and is removed as well.
    if (glint && !glint->isFinish()) continue;
    // Erasing invalidates the iterator, so the loop must not go on; the function returns after
    // this one outline.
    mSelectedList.erase(it);
    if (outline->scene()) outline->scene()->destroy(outline);
    return;
  }
}

// World z becomes the y of each point, the form that createSelected expects.
std::vector<glm::vec2> ShowSelected::transform2Points(const GameObject& transform) {
  std::vector<glm::vec2> points;
  for (const auto& child : transform.children()) {
    const glm::vec3 p = child->position();
    points.emplace_back(p.x, p.z);
  }
  return points;
}
