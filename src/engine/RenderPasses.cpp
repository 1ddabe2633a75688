/*
 * Keeps passes and covers in two maps sorted by order number, where a cover belongs to the pass
 * with the same number. runAll walks the passes upwards, while runFirst searches the covers
 * downwards and falls back to runAll when none applies.
 */
#include "engine/RenderPasses.h"

#include <map>

namespace {
std::map<int, RenderPasses::Pass>& passes() {
  static std::map<int, RenderPasses::Pass> table;
  return table;
}

std::map<int, RenderPasses::Cover>& covers() {
  static std::map<int, RenderPasses::Cover> table;
  return table;
}
}  // namespace

namespace RenderPasses {
void add(int order, Pass pass) { passes()[order] = std::move(pass); }

void runAll(int width, int height) {
  for (auto& [order, pass] : passes()) pass(width, height);
}

void clear() {
  passes().clear();
  covers().clear();
}

void setCover(int order, Cover cover) { covers()[order] = std::move(cover); }

void runFirst(int width, int height) {
  // The topmost cover hides all below it, other covers included.
  for (auto cover = covers().rbegin(); cover != covers().rend(); ++cover) {
    // A cover with no pass of its order is skipped before its covers function is asked.
    if (!passes().count(cover->first) || !cover->second.covers(width, height)) continue;
    cover->second.drawCover(width, height);
    // Starts above the covering pass, whose part drawCover has just drawn: a cover at 100 leaves
    // 150 and 200 to run.
    for (auto pass = passes().upper_bound(cover->first); pass != passes().end(); ++pass) pass->second(width, height);
    return;
  }
  runAll(width, height);
}
}  // namespace RenderPasses
