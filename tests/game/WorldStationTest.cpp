/*
 * Checks the order in which a station's blocks are placed and how many ticks that takes. The first
 * tests build a layer in a WorldFixture scene, hand it to StationBuildQueue::init and drain the
 * queue with next(), while one calls the static sort() directly over a range of grid sizes. The
 * later tests go through StationScript: makeStation builds two layers and runs init, then build()
 * is called once per tick. The counters from world.listen() tell how many blocks a tick placed, so
 * they are installed before the first build().
 */
#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <vector>

#include "WorldFixtures.h"
#include "world/DropScript.h"
#include "world/StationBuildQueue.h"
#include "world/StationScript.h"

namespace {
using Cells = std::vector<std::pair<float, float>>;

// Empties the queue, as next() hands out one block per call until it returns null. Heights are
// dropped, so two blocks of one cell would give equal pairs.
Cells placingOrder(StationBuildQueue& queue) {
  Cells order;
  while (GameObject* block = queue.next()) order.emplace_back(block->position().x, block->position().z);
  return order;
}

// Both lists hold (x, z) pairs: layer in the order of creation, expected in the order of placing.
// The coordinates are small whole numbers, which floats hold exactly, so the lists can be compared
// with ==.
struct SpiralCase {
  const char* name;
  Cells layer;
  Cells expected;
};
void PrintTo(const SpiralCase& c, std::ostream* os) { *os << c.name; }

class SpiralTest : public ::testing::TestWithParam<SpiralCase> {};

TEST_P(SpiralTest, LayerIsPlacedInAnInwardSpiral) {
  WorldFixture world;
  GameObject* layer = world.group("Layer1", nullptr, GetParam().layer);
  StationBuildQueue queue;
  queue.init(layer);
  // Read before placingOrder empties the queue.
  EXPECT_EQ(queue.count(), static_cast<int>(GetParam().expected.size()));
  EXPECT_EQ(placingOrder(queue), GetParam().expected);
}

// In the 3 by 4 case the path starts at the largest x and z, (3, 2), runs down z to (3, 0), down x
// to (0, 0), up z to (0, 2), then back along x to (2, 2) and inwards to (2, 1) and (1, 1). Where a
// cell has no block, as at (1, 0) in EmptyCellsAreSkipped, the path goes on from (2, 0) straight
// to (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Layers, SpiralTest,
    ::testing::Values(
        SpiralCase{"ThreeRowsFourColumns",
                   {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}},
                   {{3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}},
        SpiralCase{"OneRowFromLargestX", {{2, 0}, {0, 0}, {4, 0}, {1, 0}, {3, 0}},
                   {{4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        SpiralCase{"OneColumnFromLargestZ", {{0, 1}, {0, 3}, {0, 0}, {0, 2}}, {{0, 3}, {0, 2}, {0, 1}, {0, 0}}},
        SpiralCase{"TwoByTwo", {{5, 7}, {6, 7}, {5, 8}, {6, 8}}, {{6, 8}, {6, 7}, {5, 7}, {5, 8}}},
        SpiralCase{"EmptyCellsAreSkipped", {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}},
                   {{2, 1}, {2, 0}, {0, 0}, {0, 1}, {1, 1}}},
        SpiralCase{"NoCells", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldStationTest, SpiralVisitsEveryCellOfEveryGridOnce) {
  for (int rows = 1; rows <= 9; ++rows)
    for (int columns = 1; columns <= 9; ++columns) {
      const auto order = StationBuildQueue::sort(rows, columns);
      // Fatal on a mismatch, because front() below needs a list that is not empty.
      ASSERT_EQ(order.size(), static_cast<size_t>(rows * columns)) << rows << "x" << columns;
      EXPECT_EQ(order.front(), std::make_pair(0, columns - 1));
      // A set drops repeats, so equal sizes mean that no cell was visited twice.
      std::set<std::pair<int, int>> seen(order.begin(), order.end());
      EXPECT_EQ(seen.size(), order.size()) << rows << "x" << columns;
      // Each next cell is a neighbour of the one before: the spiral never jumps.
      for (size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(std::abs(order[i].first - order[i - 1].first) + std::abs(order[i].second - order[i - 1].second), 1)
            << rows << "x" << columns << " step " << i;
    }
}

TEST(WorldStationTest, StackedCellGivesItsBlocksBottomFirstAndKeepsItsHolderShown) {
  WorldFixture world;
  GameObject* layer = world.object("Layer1");
  GameObject* stack = world.object("stack", layer, {1, 0, 0});
  // The three heights are created as 2, 0, 1, so neither creation order nor its reverse would pass
  // for bottom first.
  GameObject* top = world.object("top", stack, {1, 2, 0});
  GameObject* bottom = world.object("bottom", stack, {1, 0, 0});
  GameObject* middle = world.object("middle", stack, {1, 1, 0});
  GameObject* single = world.object("single", layer, {0, 0, 0});
  StationBuildQueue queue;
  queue.init(layer);
  // The holder has to stay active, or its blocks would remain out of sight even after being
  // activated one at a time.
  EXPECT_TRUE(stack->activeSelf());
  for (GameObject* block : {top, bottom, middle, single}) EXPECT_FALSE(block->activeSelf()) << block->name();
  const std::vector<GameObject*> expected{bottom, middle, top, single};
  for (GameObject* block : expected) EXPECT_EQ(queue.next(), block) << block->name();
  EXPECT_EQ(queue.next(), nullptr);
}

class StationScriptTest : public ::testing::Test {
 protected:
  // A station of two layers of 4 and 2 blocks.
  StationScript* makeStation() {
    GameObject* station = world.object("Station", nullptr, {10, 0, 0});
    world.group("Layer1", station, {{10, 0}, {11, 0}, {10, 1}, {11, 1}});
    GameObject* second = world.group("Layer2", station, {{10, 0}, {11, 0}});
    // group() puts blocks at height 0, so the second layer is lifted by one unit to lie on the
    // first.
    for (const auto& block : second->children()) block->translate({0, 1, 0});
    auto* script = station->addComponent<StationScript>();
    script->init();
    return script;
  }
  WorldFixture world;
};

TEST_F(StationScriptTest, InitHidesTheStationAndMeasuresTheFirstLayer) {
  StationScript* script = makeStation();
  EXPECT_FALSE(script->gameObject()->activeSelf());
  EXPECT_EQ(script->count(), 6);
  // The area counts the first layer's 4 blocks and not the 6 of the whole station. The centre
  // comes from the same layer: x runs from 10 to 11 and z from 0 to 1, which gives 10.5 and 0.5.
  EXPECT_EQ(script->area(), 4);
  EXPECT_FLOAT_EQ(script->trainPositionX(), 10.5f);
  EXPECT_EQ(script->getCenterPoint(), glm::vec3(10.5f, 0.0f, 0.5f));
  script->active();
  EXPECT_TRUE(script->gameObject()->activeInHierarchy());
  for (const auto& layer : script->gameObject()->children()) {
    EXPECT_TRUE(layer->activeSelf());
    for (const auto& block : layer->children()) EXPECT_FALSE(block->activeSelf());
  }
}

TEST_F(StationScriptTest, LayerChangeAndFinishEachTakeOneTick) {
  StationScript* script = makeStation();
  auto& events = world.listen();
  std::vector<int> placedOnTick;
  for (int tick = 1; tick <= 10; ++tick) {
    const int before = events.counted;
    script->build();
    if (events.counted > before) placedOnTick.push_back(tick);
    EXPECT_EQ(script->isFinish(), tick >= 9) << "tick " << tick;
  }
  // Ticks 1 to 4 use up the first layer, tick 5 goes to the layer change and ticks 6 and 7 place
  // the second layer. Ticks 8 and 9 place nothing, and isFinish turns true on the ninth.
  EXPECT_EQ(placedOnTick, (std::vector<int>{1, 2, 3, 4, 6, 7}));
  EXPECT_EQ(events.skipCounted, 6);
  EXPECT_TRUE(events.gold.empty());  // a station block pays when it lands
}

TEST_F(StationScriptTest, SpeedUpPlacesFourBlocksPerTickAndEveryBlockFalls) {
  StationScript* script = makeStation();
  auto& events = world.listen();
  Game::SPEED_UP = true;
  script->build();
  EXPECT_EQ(events.counted, 4);
  script->build();  // the layer change, then the two blocks of the second layer
  EXPECT_EQ(events.counted, 6);
  for (const auto& layer : script->gameObject()->children())
    for (const auto& block : layer->children()) {
      EXPECT_TRUE(block->activeSelf());
      const DropScript* drop = block->getComponent<DropScript>();
      // Fatal, since the checks below read through the pointer.
      ASSERT_NE(drop, nullptr);
      EXPECT_FALSE(drop->mCloseCallback);
      EXPECT_EQ(drop->mDropDistance, 0.0f);
    }
  EXPECT_EQ(script->buildPosition(), glm::vec3(10.0f, 0.0f, 0.0f));
}
}  // namespace
