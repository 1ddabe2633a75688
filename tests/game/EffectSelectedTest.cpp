/*
 * Builds outlines around selected cells and checks which edge pieces show, how long the outlines
 * last and how a layer's points turn into cells. The parameterised test reduces an outline to a
 * map of visible edges and compares it with the case. ShowSelected is a singleton, so the fixture
 * resets it before and after a test to keep outlines from leaking into the next one.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "WorldFixtures.h"
#include "core/ResourcesTools.h"
#include "engine/RenderComponents.h"
#include "engine/Resources.h"
#include "world/MaterialGlinting.h"
#include "world/ShowSelected.h"

namespace {
// The shown edges of each marker, keyed by its cell, e.g. {"1,0": "TB"} (Top, Bottom, Left, Right).
std::map<std::string, std::string> shownEdges(const GameObject& outline) {
  // A missing edge child counts like an inactive one. Letters are appended in the order T, B, L,
  // R, so expected strings must keep that order; a marker at x 4, z 2 gets the key "4,2".
  std::map<std::string, std::string> shown;
  for (const auto& marker : outline.children()) {
    std::string edges;
    for (const char* edge : {"Top", "Bottom", "Left", "Right"})
      if (const GameObject* e = marker->find(edge); e && e->activeSelf()) edges += edge[0];
    const glm::vec3 p = marker->position();
    shown[std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.z))] = edges;
  }
  return shown;
}

struct OutlineCase {
  const char* name;
  std::vector<glm::vec2> cells;
  std::map<std::string, std::string> edges;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class EffectSelectedTest : public ::testing::TestWithParam<OutlineCase>, public WorldFixture {
 protected:
  void SetUp() override {
    registerRenderComponents();
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ResourcesTools::clearCache();
    ShowSelected::getInstance().reset();
  }
  void TearDown() override { ShowSelected::getInstance().reset(); }
};

TEST_P(EffectSelectedTest, OnlyTheBorderOfTheAreaShows) {
  GameObject* outline = ShowSelected::getInstance().createSelected(GetParam().cells);
  EXPECT_EQ(outline->name(), "SelectedBlocks");
  ASSERT_EQ(outline->childCount(), GetParam().cells.size());
  EXPECT_FLOAT_EQ(outline->child(0)->position().y, 0.2f);
  EXPECT_EQ(shownEdges(*outline), GetParam().edges);
}

// Top faces larger z. In the ring, cell 1,0 shows its bottom to the outside and its top to the
// hole at 1,1, so inner borders count too.
INSTANTIATE_TEST_SUITE_P(
    Areas, EffectSelectedTest,
    ::testing::Values(OutlineCase{"single cell", {{4, 2}}, {{"4,2", "TBLR"}}},
                      OutlineCase{"row along x", {{0, 0}, {1, 0}, {2, 0}}, {{"0,0", "TBL"}, {"1,0", "TB"}, {"2,0", "TBR"}}},
                      OutlineCase{"ring around a hole",
                                  {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
                                  {{"0,0", "BL"}, {"1,0", "TB"}, {"2,0", "BR"}, {"0,1", "LR"}, {"2,1", "LR"},
                                   {"0,2", "TL"}, {"1,2", "TB"}, {"2,2", "TR"}}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "row along x" becomes
      // "row_along_x".
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST_F(EffectSelectedTest, OutlinesGoOneAtATimeOnceTheirGlintHasRunOut) {
  ShowSelected& selected = ShowSelected::getInstance();
  GameObject* first = selected.createSelected({{0, 0}});
  selected.createSelected({{5, 5}, {6, 5}});
  EXPECT_NE(first->getComponent<MaterialGlinting>(), nullptr);
  for (int i = 0; i < 88; ++i) {
    frames(1);
    selected.update();
  }
  EXPECT_EQ(selected.mSelectedList.size(), 2u);  // still glinting just short of 3 s
  int framesToFirst = 0;
  while (selected.mSelectedList.size() == 2 && framesToFirst < 30) {
    frames(1);
    selected.update();
    ++framesToFirst;
  }
  EXPECT_LT(framesToFirst, 10);
  ASSERT_EQ(selected.mSelectedList.size(), 1u);
  EXPECT_NE(selected.mSelectedList[0], first);
  // No frame passes before this update, yet the second outline goes now: one update takes at most
  // one expired outline off the list.
  selected.update();
  EXPECT_TRUE(selected.mSelectedList.empty());
  frames(1);
  EXPECT_EQ(scene().find("SelectedBlocks"), nullptr);
}

TEST_F(EffectSelectedTest, PointsOfALayerAreItsChildrenInOrder) {
  GameObject* layer = group("Layer1", nullptr, {{3, 1}, {4, 1}, {3, 2}});
  // The points come back in world space: x 3 plus the layer's 10 gives 13, and z becomes the
  // second number.
  layer->setPosition({10, 0, 0});
  EXPECT_EQ(ShowSelected::transform2Points(*layer),
            (std::vector<glm::vec2>{{13, 1}, {14, 1}, {13, 2}}));
}
}  // namespace
