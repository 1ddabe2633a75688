/*
 * Checks how OtherScript lays a site's tracks and trackside blocks: their order, their pace and
 * the front they may not pass. makeTracks builds the scene tree and runs init, which hides the
 * blocks, and setPositionX then sets the front. Blocks are laid either directly with updateItem or
 * a tick at a time with build(), and the fixture's event counter shows whether a call laid one.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "WorldFixtures.h"
#include "world/DropScript.h"
#include "world/OtherScript.h"

namespace {
class WorldTrackTest : public ::testing::Test {
 protected:
  // A site's "Other" group: "Tracks" with a holder (Base + Track) at x = 0 and single blocks at x = 1, 2,
  // and "Other" with a trackside block at (1, 0, 1).
  OtherScript* makeTracks() {
    // Five blocks count here: the holder gives two, Base and Track, then come the two singles and
    // the trackside block. The blocks are kept in members so that tests can name them in the
    // expected order.
    GameObject* other = world.object("Other");
    GameObject* tracks = world.object("Tracks", other);
    GameObject* holder = world.object("holder", tracks, {0, 0, 0});
    base = world.object("Base", holder, {0, 0, 0});
    track = world.object("Track", holder, {0, 0.2f, 0});
    single1 = world.object("t1", tracks, {1, 0, 0});
    single2 = world.object("t2", tracks, {2, 0, 0});
    side = world.object("side", world.object("Other", other), {1, 0, 1});
    auto* script = other->addComponent<OtherScript>();
    script->init();
    return script;
  }
  // The blocks in the order updateItem shows them.
  std::vector<GameObject*> laid(OtherScript& script) {
    // Each updateItem call is taken to show at most one block, so the newly active one is the next
    // in order. The loop ends when updateItem returns true, which it does not do while a front
    // holds a block back, so the front has to be open first.
    std::vector<GameObject*> order;
    std::vector<GameObject*> hidden{base, track, single1, single2, side};
    while (!script.updateItem())
      for (auto it = hidden.begin(); it != hidden.end(); ++it)
        if ((*it)->activeSelf()) {
          order.push_back(*it);
          // Removing the block keeps it from being found again on the next pass. The erase also
          // invalidates the iterator, so the search must stop here.
          hidden.erase(it);
          break;
        }
    return order;
  }

  WorldFixture world;
  // Members are initialised in the order they are declared, so world must stay above this one.
  WorldFixture::Events* events = &world.listen();
  GameObject* base = nullptr;
  GameObject* track = nullptr;
  GameObject* single1 = nullptr;
  GameObject* single2 = nullptr;
  GameObject* side = nullptr;
};

TEST_F(WorldTrackTest, BlocksAreLaidInSerpentineOrderBaseBeforeTrack) {
  OtherScript* script = makeTracks();
  EXPECT_FALSE(script->gameObject()->activeSelf());
  EXPECT_EQ(script->count(), 5);
  for (GameObject* block : {base, track, single1, single2, side}) EXPECT_FALSE(block->activeSelf());
  script->active();
  // A negative front sets no limit.
  script->setPositionX(-1.0f);
  // Column x = 1 is odd, so it runs from the top: the trackside block at z = 1 before the track at z = 0.
  EXPECT_EQ(laid(*script), (std::vector<GameObject*>{base, track, side, single1, single2}));
  EXPECT_EQ(events->counted, 5);
  EXPECT_EQ(events->skipCounted, 5);
  EXPECT_EQ(script->buildPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
  for (GameObject* block : {base, track, single1, single2, side})
    EXPECT_TRUE(block->getComponent<DropScript>()->mCloseCallback) << block->name();
}

// A block is laid when its x is below the front or the front is negative: with the front at 2 the
// block at x = 2 waits, with the front at 3 it is laid.
struct LimitCase {
  float positionX;
  float nextX;
  bool laid;
};
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << "at x " << c.positionX << ", next at " << c.nextX << (c.laid ? ": laid" : ": not laid");
}

class WorldTrackLimitTest : public WorldTrackTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(WorldTrackLimitTest, ClearingFrontHoldsTheTrackBack) {
  OtherScript* script = makeTracks();
  script->setPositionX(-1.0f);
  // Lay up to the block at nextX.
  while (script->nextPosition().x < GetParam().nextX) script->updateItem();
  // For nextX = 2 four blocks have been laid by now, for nextX = 1 just Base and Track.
  ASSERT_EQ(script->nextPosition().x, GetParam().nextX);
  script->setPositionX(GetParam().positionX);
  const int before = events->counted;
  // The result is false whether the block was laid or held back, so the counter has to tell the
  // two apart.
  EXPECT_FALSE(script->updateItem());
  EXPECT_EQ(events->counted - before, GetParam().laid ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, WorldTrackLimitTest,
                         ::testing::Values(LimitCase{2.0f, 2.0f, false}, LimitCase{3.0f, 2.0f, true},
                                           LimitCase{-1.0f, 2.0f, true}, LimitCase{0.5f, 1.0f, false},
                                           LimitCase{1.5f, 1.0f, true}));

TEST_F(WorldTrackTest, BuildLaysOneBlockPerTickEvenWithSpeedUpAndFinishesOnTheEmptyQueue) {
  OtherScript* script = makeTracks();
  script->setPositionX(-1.0f);
  Game::SPEED_UP = true;
  for (int tick = 1; tick <= 5; ++tick) {
    script->build();
    EXPECT_EQ(events->counted, tick);
    EXPECT_FALSE(script->isFinish());
  }
  script->build();
  EXPECT_TRUE(script->isFinish());
  EXPECT_EQ(events->counted, 5);
}

// With no Track beside it, the Base is not a block of its own: the holder is hidden and counted as
// one, while the Base stays active inside it.
TEST_F(WorldTrackTest, HolderWithOnlyABaseIsOneBlock) {
  GameObject* other = world.object("Other");
  GameObject* tracks = world.object("Tracks", other);
  GameObject* holder = world.object("holder", tracks, {3, 0, 0});
  GameObject* onlyBase = world.object("Base", holder, {3, 0, 0});
  auto* script = other->addComponent<OtherScript>();
  script->init();
  EXPECT_EQ(script->count(), 1);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_TRUE(onlyBase->activeSelf());
}
}  // namespace
