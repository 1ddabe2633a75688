/*
 * Checks the order in which ObstacleClearQueue walks a site and hands out its obstacles. A call to
 * init turns the footprint blocks into a list of ground cells, adding border and gap cells, and
 * queues the obstacles standing on them. The tests then read the cells with getPoints or drain the
 * queue with next until it returns null.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "WorldFixtures.h"
#include "world/ObstacleClearQueue.h"

namespace {
using Cells = std::vector<std::pair<float, float>>;

// The raw pointers stay owned by the group, so the list is good only while its children live.
std::vector<GameObject*> childrenOf(const GameObject* group) {
  std::vector<GameObject*> list;
  for (const auto& child : group->children()) list.push_back(child.get());
  return list;
}

Cells cellsOf(const ObstacleClearQueue& queue) {
  Cells cells;
  // The second coordinate of a point is the ground z, not a height.
  for (const glm::vec2& p : queue.getPoints()) cells.emplace_back(p.x, p.y);
  return cells;
}

struct SerpentineCase {
  const char* name;
  Cells footprint;
  Cells expected;
};
void PrintTo(const SerpentineCase& c, std::ostream* os) { *os << c.name; }

class SerpentineTest : public ::testing::TestWithParam<SerpentineCase> {};

TEST_P(SerpentineTest, CellsRunColumnByColumnUpThenDown) {
  WorldFixture world;
  const SerpentineCase& c = GetParam();
  GameObject* footprint = world.group("footprint", nullptr, c.footprint);
  const size_t before = footprint->childCount();
  ObstacleClearQueue queue;
  // Without an obstacle group the cells are still computed, but the queue stays empty.
  queue.init(childrenOf(footprint), nullptr);
  EXPECT_EQ(cellsOf(queue), c.expected);
  EXPECT_EQ(queue.count(), 0);
  EXPECT_EQ(queue.next(), nullptr);
  // Border cells never stay in the world.
  EXPECT_EQ(footprint->childCount(), before);
}

// The first column runs towards higher z and each following one turns round, whatever its x: the
// case starting at x 5 also begins upwards. Blocks at z 0 gain cells at z -1 and 1 unless a block
// is there already. The notch case has none at z 0 and gains only (1,2), the gap between (0,2) and
// (2,2).
INSTANTIATE_TEST_SUITE_P(
    Footprints, SerpentineTest,
    ::testing::Values(
        SerpentineCase{"TrackLineGetsBordersBothSides",
                       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
                       {{0, -1}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {2, -1}, {2, 0}, {2, 1}, {3, 1}, {3, 0},
                        {3, -1}, {4, -1}, {4, 0}, {4, 1}}},
        SerpentineCase{"NotchBetweenBlocksBelongsToTheSite",
                       {{0, 3}, {0, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}},
                       {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 1}, {2, 1}, {2, 2}}},
        SerpentineCase{"StationCellsRaiseTheirColumns",
                       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 2}, {2, 2}, {1, 3}},
                       {{0, -1}, {0, 0}, {0, 1}, {1, 3}, {1, 2}, {1, 1}, {1, 0}, {1, -1}, {2, -1}, {2, 0}, {2, 1},
                        {2, 2}, {3, 1}, {3, 0}, {3, -1}}},
        SerpentineCase{"ExistingSideCellGetsNoSecondBorder",
                       {{5, 0}, {5, 1}, {6, 0}},
                       {{5, -1}, {5, 0}, {5, 1}, {6, 1}, {6, 0}, {6, -1}}},
        SerpentineCase{"EmptyFootprintHasNoCells", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldClearQueueTest, StackedObstaclesGoTopFirstBeforeTheNextCell) {
  WorldFixture world;
  GameObject* footprint = world.group("footprint", nullptr, {{0, 0}, {1, 0}});
  GameObject* obstacles = world.object("Obstacle");
  // Created out of order, so that neither creation order nor height alone gives the expected
  // result: the queue has to order by cell first, then by falling height within a cell.
  GameObject* low = world.object("low", obstacles, {0, 0, 0});
  GameObject* nextCell = world.object("next", obstacles, {0, 0, 0.95f});
  GameObject* high = world.object("high", obstacles, {0, 2, 0});
  GameObject* middle = world.object("middle", obstacles, {0, 1, 0});
  GameObject* offSite = world.object("off", obstacles, {0, 0, 5});
  GameObject* first = world.object("first", obstacles, {0.05f, 0, -1});
  ObstacleClearQueue queue;
  queue.init(childrenOf(footprint), obstacles);
  // Cells: (0,-1), (0,0), (0,1), then column 1.
  const std::vector<GameObject*> expected{first, high, middle, low, nextCell};
  ASSERT_EQ(queue.count(), 5);
  for (GameObject* obstacle : expected) EXPECT_EQ(queue.next(), obstacle) << obstacle->name();
  EXPECT_EQ(queue.next(), nullptr);
  EXPECT_EQ(offSite->parent(), obstacles);
}

TEST(WorldClearQueueTest, ObstaclesMatchCellsWithinATenth) {
  WorldFixture world;
  // A column from z = 0 to z = 2 at x = 4 (and its borders).
  GameObject* footprint = world.group("footprint", nullptr, {{4, 0}, {4, 2}});
  GameObject* obstacles = world.object("Obstacle");
  // Off by 0.05 on both axes, within the tenth; the other obstacle is 0.2 off in x and is left
  // out.
  GameObject* near = world.object("near", obstacles, {4.05f, 0, 1.95f});
  world.object("far", obstacles, {4.2f, 0, 2});
  ObstacleClearQueue queue;
  queue.init(childrenOf(footprint), obstacles);
  ASSERT_EQ(queue.count(), 1);
  EXPECT_EQ(queue.next(), near);
}
}  // namespace
