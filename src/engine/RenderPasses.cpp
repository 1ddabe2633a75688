#include "engine/RenderPasses.h"

#include <map>

namespace {
std::multimap<int, RenderPasses::Pass>& passes() {
  static std::multimap<int, RenderPasses::Pass> table;
  return table;
}
}  // namespace

namespace RenderPasses {
void add(int order, Pass pass) { passes().emplace(order, std::move(pass)); }

void runAll(int width, int height) {
  for (auto& [order, pass] : passes()) pass(width, height);
}

void clear() { passes().clear(); }
}  // namespace RenderPasses
