#include "engine/RenderPasses.h"

#include <map>

namespace {
std::map<int, RenderPasses::Pass>& passes() {
  static std::map<int, RenderPasses::Pass> table;
  return table;
}
}  // namespace

namespace RenderPasses {
void add(int order, Pass pass) { passes()[order] = std::move(pass); }

void runAll(int width, int height) {
  for (auto& [order, pass] : passes()) pass(width, height);
}

void clear() { passes().clear(); }
}  // namespace RenderPasses
